// What a command of the program came to. Commands tell the operator through the library's
// prompts as they go; the outcome tells the front end how the command ended, so that it can
// choose what to do next (an exit code, the status line) without watching the messages.
#pragma once

#include <string>
#include <utility>

namespace songdisk {

enum class Status {
    Done,       // the command did its work
    Unchanged,  // there was nothing to do
    Refused,    // a check or the operator's answer stopped it before it changed anything
    Failed,     // it stopped on an error: a write or a copy failed
    Partial,    // a batch that did part of its work and failed on the rest
};

struct [[nodiscard]] Outcome {
    Status status = Status::Done;
    std::string message;  // Big5: the message the command ended with, when there is one

    static Outcome Done(std::string message = {}) { return {Status::Done, std::move(message)}; }
    static Outcome Unchanged() { return {Status::Unchanged, {}}; }
    static Outcome Refused(std::string message = {}) {
        return {Status::Refused, std::move(message)};
    }
    static Outcome Failed(std::string message = {}) { return {Status::Failed, std::move(message)}; }
    static Outcome Partial(std::string message = {}) {
        return {Status::Partial, std::move(message)};
    }

    // True when the command ended as it should (done, or nothing to do).
    [[nodiscard]] bool Succeeded() const {
        return status == Status::Done || status == Status::Unchanged;
    }
    explicit operator bool() const { return Succeeded(); }
};

}  // namespace songdisk
