// The program's identity as the platform reads it: its name, the help viewer's title, where its
// data is installed, its desktop entry and the font its dialogs are laid out for.
#include "win16.h"

// Both come from the build: the desktop id, and the installed data folder seen from the
// installed program's folder.
#if !defined(PELMORA_APP_ID) || !defined(PELMORA_DATA_FOLDER)
#error "the build defines PELMORA_APP_ID and PELMORA_DATA_FOLDER"
#endif

namespace {

// Beside the program first, so that it runs from the build tree; then where the install put
// the help document, seen from the installed program, so any prefix works.
const char* const kDataFolders[] = {".", PELMORA_DATA_FOLDER, nullptr};

// VL Gothic's half-width glyphs are exactly half its full-width ones, and at 16 pixels it
// measures 8 x 16 like the system font the dialog templates were laid out for. The release
// check reads the family from this line.
constexpr char kDialogFont[] = "VL Gothic";

} // namespace

const PROGRAMIDENTITY g_programIdentity{"pelmora",    "ペルモラ",     "ペルモラの遊び方",
                                        kDataFolders, PELMORA_APP_ID, kDialogFont};
