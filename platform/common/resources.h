// The program's resources found by kind and number, the same lookup on every implementation.
#pragma once

#include "win16.h"

namespace common {

// The data of the program's resource (g_programResources) of this kind and number, or null.
// Inline, so the reference to the program's table is made by the platform code that calls it,
// which the program links together with its resources part.
inline const void* FindResource(ResourceType type, WORD id) {
    for (WORD i = 0; i < g_programResourceCount; ++i)
        if (g_programResources[i].type == type && g_programResources[i].id == id)
            return g_programResources[i].data;
    return nullptr;
}

} // namespace common
