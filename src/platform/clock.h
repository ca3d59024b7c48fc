// Time as the program sees it. Every wait and every reading of the time goes through a Clock,
// so tests run without sleeping.
#pragma once

#include <chrono>

namespace songdisk {

class Clock {
public:
    using Duration = std::chrono::milliseconds;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint Now() = 0;
    virtual void Sleep(Duration d) = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint Now() override;
    void Sleep(Duration d) override;
};

// A clock that only moves when told to, or when slept on.
class ManualClock final : public Clock {
public:
    TimePoint Now() override { return now_; }
    void Sleep(Duration d) override {
        now_ += d;
        slept_ += d;
    }
    void Advance(Duration d) { now_ += d; }
    Duration TotalSlept() const { return slept_; }

private:
    TimePoint now_{};
    Duration slept_{0};
};

// The pause after a copy, rename or deletion that lets Windows release its file handles.
// Other systems release them at once, so there the pause is skipped.
void SettlePause(Clock& clock, Clock::Duration d);

}  // namespace songdisk
