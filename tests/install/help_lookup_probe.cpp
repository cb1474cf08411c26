// Asks for the game's help document as the program does, from wherever this probe was copied,
// and prints the file found (exit status 0) or the viewer's message (exit status 1).
#include "resource.h"
#include "testing.h"
#include "win16.h"

#include <cstdio>

int main() {
    WinHelp(0, kHelpFile, HELP_CONTENTS, 0);
    const testing_platform::HelpState help = testing_platform::Help();
    std::printf("%s\n", help.document.empty() ? help.message.c_str() : help.document.c_str());
    return help.document.empty() ? 1 : 0;
}
