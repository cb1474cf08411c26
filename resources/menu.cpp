// IDR_MAINMENU: the main window's menu bar, attached to the window class. The program never
// changes it at run time: no item is checked, greyed or disabled.
#include "resource.h"
#include "templates.h"

#include <iterator>

namespace {

// Separators carry no id and an empty text.
constexpr MENUITEMTEMPLATE kSeparator = {MF_SEPARATOR, 0, "", nullptr, 0};

// The ids follow the order of the commands, not of the items.
const MENUITEMTEMPLATE kGameItems[] = {
    {MF_STRING, IDM_NEWGAME, "新規ゲーム(&N)", nullptr, 0},
    kSeparator,
    {MF_STRING, IDM_SIZE3, "超初級(&3x3)", nullptr, 0},
    {MF_STRING, IDM_SIZE6, "初級(&6x6)", nullptr, 0},
    {MF_STRING, IDM_SIZE9, "中級(&9x9)", nullptr, 0},
    {MF_STRING, IDM_SIZE12, "上級(&12x12)", nullptr, 0},
    {MF_STRING, IDM_SIZE99, "メガトン級(99x99)", nullptr, 0},
    {MF_STRING, IDM_CHANGE, "盤面の変更(&C)...", nullptr, 0},
    kSeparator,
    {MF_STRING, IDM_HISCORE, "ハイスコア(&H)...", nullptr, 0},
    kSeparator,
    {MF_STRING, IDM_EXIT, "終了(&X)", nullptr, 0},
};

const MENUITEMTEMPLATE kHelpItems[] = {
    {MF_STRING, IDM_HOWTO, "ペルモラの遊び方(&H)", nullptr, 0},
    kSeparator,
    {MF_STRING, IDM_ABOUT, "バージョン情報(&A)...", nullptr, 0},
};

const MENUITEMTEMPLATE kBar[] = {
    {MF_POPUP, 0, "ゲーム(&G)", kGameItems, static_cast<WORD>(std::size(kGameItems))},
    {MF_POPUP, 0, "ヘルプ(&H)", kHelpItems, static_cast<WORD>(std::size(kHelpItems))},
};

} // namespace

const MENUTEMPLATE kMainMenu = {kBar, static_cast<WORD>(std::size(kBar))};
