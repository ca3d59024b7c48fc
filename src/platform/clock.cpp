/*
 * SystemClock reads the steady clock and sleeps the calling thread; SettlePause sleeps only in a
 * Windows build.
 */
#include "platform/clock.h"

#include <thread>

namespace songdisk {

Clock::TimePoint SystemClock::Now() {
    return std::chrono::steady_clock::now();
}

void SystemClock::Sleep(Duration d) {
    std::this_thread::sleep_for(d);
}

void SettlePause([[maybe_unused]] Clock& clock, [[maybe_unused]] Clock::Duration d) {
#ifdef _WIN32
    clock.Sleep(d);
#endif
}

}  // namespace songdisk
