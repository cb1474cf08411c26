// The bounded wait for a profile's lock: kLockWait after the last change seen, at most
// kBusyLockWait after the wait began.
#include "lock_wait.h"

#include <algorithm>

namespace profilelock {

LockWait::LockWait(const FileStamp& stamp, Clock::time_point start)
    : latest_(start + kBusyLockWait), deadline_(start + kLockWait), seen_(stamp) {}

bool LockWait::Lasts(const FileStamp& stamp, Clock::time_point now) {
    if (stamp != seen_) {
        seen_ = stamp;
        deadline_ = std::min(now + kLockWait, latest_);
    }
    return now < deadline_;
}

LockWait::Clock::time_point LockWait::NextCheck(Clock::time_point now) const {
    return std::min(now + kProgressCheck, deadline_);
}

} // namespace profilelock
