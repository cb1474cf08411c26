// The testing library's own cross-file calls: what Reset asks of the scripted steps and of the
// drivers, which each backend's testing library defines once.
#pragma once

namespace testing_platform::detail {

// Forgets the steps not yet run; from now on no wait blocks (script.cpp).
void ResetScript();
// Lets go of the backend's own per-test state once the core has forgotten every window.
void ResetDrivers();

} // namespace testing_platform::detail
