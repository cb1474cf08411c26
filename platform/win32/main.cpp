// The real entry of pelmora.exe: the game's WinMain through the 16-bit layer, then what the
// program's end stores and ends. What the dialogs and the help browser need (the common
// controls, COM) is started when they are first used, so the window shows sooner.
#include "native.h"
#include "profile/transaction.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int cmdShow) {
    const int code = win32::RunGame(win32::Utf8(commandLine ? commandLine : L""), cmdShow);
    EndProfileTransaction(); // the end of the program stores what the last calls wrote
    win32::EndServices();
    return code;
}
