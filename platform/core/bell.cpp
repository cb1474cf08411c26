// The beep: the backend's bell, counted so that tests can see each one.
#include "core/state.h"

BOOL MessageBeep(UINT /*type*/) {
    core::detail::EnsureInit();
    ++core::detail::S().beeps;
    backend::Beep();
    return TRUE;
}
