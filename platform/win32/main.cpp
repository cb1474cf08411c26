// The real entry of pelmora.exe: the common controls and COM that the dialogs and the help
// browser need, then the game's WinMain through the 16-bit layer.
#include "native.h"
#include "profile/transaction.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int cmdShow) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const int code = win32::RunGame(win32::Utf8(commandLine ? commandLine : L""), cmdShow);
    EndProfileTransaction(); // the end of the program stores what the last calls wrote
    CoUninitialize();
    return code;
}
