// The program's entry point on Qt: the application first, then WinMain with the arguments
// joined into a command line, as the game's original platform handed them over.
#include "qtbackend.h"

#include <string>

int main(int argc, char** argv) {
    backend::Init();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // Any nonzero number serves as the one instance's handle.
    constexpr HINSTANCE kInstance = 1;
    const std::int16_t result = WinMain(kInstance, 0, commandLine.data(), SW_SHOWNORMAL);
    qtbackend::Shutdown();
    return result;
}
