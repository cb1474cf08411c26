// The game's entry on Windows, on its own so that a program of the layer without the game (a
// test) needs no WinMain.
#include "native.h"
#include "win16.h"

#include <string>
#include <vector>

namespace win32 {

// The module's own instance is 1; the game only hands it back to the platform.
int RunGame(const std::string& commandLine, int cmdShow) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    return WinMain(1, 0, line.data(), static_cast<std::int16_t>(cmdShow));
}

} // namespace win32
