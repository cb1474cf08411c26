// The page's entry point: WinMain with an empty command line, as the page has none, and the
// page told when the game has ended (its Exit command), so that it can offer a new start.
#include "core/backend.h"

#include <emscripten.h>

EM_JS(void, web_ended, (int result), { Page.ended(result); });

int main() {
    backend::Init();
    char commandLine[] = "";
    // Any nonzero number serves as the one instance's handle.
    constexpr HINSTANCE kInstance = 1;
    const std::int16_t result = WinMain(kInstance, 0, commandLine, SW_SHOWNORMAL);
    web_ended(result);
    return result;
}
