// Scripted input, the same on every backend: the steps a test queues, run by the core's idle
// handler one each time a message loop has nothing else to do.
#include "core/backend.h"
#include "testing.h"
#include "testing_detail.h"

#include <deque>
#include <functional>
#include <utility>

namespace {

std::deque<std::function<void()>>& Steps() {
    static std::deque<std::function<void()>> steps;
    return steps;
}

// The step leaves the queue before it runs, so a step may itself run a loop that takes the
// steps after it. False when none is left: the loop then fails at once.
bool RunNextStep() {
    auto& steps = Steps();
    if (steps.empty()) return false;
    std::function<void()> step = std::move(steps.front());
    steps.pop_front();
    step();
    return true;
}

} // namespace

namespace testing_platform {

void Script(std::function<void()> step) {
    core::SetIdleHandler(&RunNextStep);
    Steps().push_back(std::move(step));
}

namespace detail {

void ResetScript() {
    Steps().clear();
    core::SetIdleHandler(&RunNextStep);
}

} // namespace detail
} // namespace testing_platform
