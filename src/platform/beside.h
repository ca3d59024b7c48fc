// Work that runs on a second thread while the caller goes on with its own share. Where no
// thread can be had, the work runs on the caller's thread when its result is asked for, so the
// outcome is the same either way.
#pragma once

#include <future>
#include <utility>

namespace songdisk {

template <class Work, class... Args>
[[nodiscard]] auto StartBeside(Work&& work, Args&&... args) {
    return std::async(std::launch::async | std::launch::deferred, std::forward<Work>(work),
                      std::forward<Args>(args)...);
}

}  // namespace songdisk
