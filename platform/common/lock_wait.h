// The bounded wait for a profile's lock that every store shares: how long another program's
// hold is waited out, and how a profile that keeps changing under other writers extends it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace profilelock {

// A stuck holder (a copy stopped mid-write, a stale lock on a network home) is given
// kLockWait after the profile last changed; while the profile keeps changing, other copies
// are getting their turns and the wait goes on, but never past kBusyLockWait in all, since no
// store hands the lock out in the order asked.
constexpr std::chrono::milliseconds kLockWait{1500};
constexpr std::chrono::milliseconds kBusyLockWait{20000};
// How often a waiting store looks at the profile again.
constexpr std::chrono::milliseconds kProgressCheck{50};

// What a store sees of the profile without opening it (on POSIX inode, size and change time;
// on Windows write time and size): any replacement by another writer changes it.
using FileStamp = std::array<std::uint64_t, 4>;

class LockWait {
public:
    using Clock = std::chrono::steady_clock;

    explicit LockWait(const FileStamp& stamp, Clock::time_point start = Clock::now());

    // Whether the wait goes on, given the profile's stamp now; a changed stamp moves the
    // deadline on.
    bool Lasts(const FileStamp& stamp, Clock::time_point now = Clock::now());
    // When to look at the profile next.
    Clock::time_point NextCheck(Clock::time_point now = Clock::now()) const;

private:
    Clock::time_point latest_, deadline_;
    FileStamp seen_;
};

} // namespace profilelock
