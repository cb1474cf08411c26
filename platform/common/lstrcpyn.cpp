// lstrcpyn, the platform's bounded copy, with the same cut as every other text the platform
// hands back.
#include "common/text.h"
#include "win16.h"

LPSTR lstrcpyn(LPSTR buffer, LPCSTR source, std::int16_t maxLength) {
    common::CopyOut(source != nullptr ? source : "", buffer, maxLength);
    return buffer;
}
