// The four dialog templates: IDD_ABOUT and IDD_CHANGE, IDD_SCORE and IDD_RECORD. Positions and
// sizes are dialog units; controls are in template order, which is also the Tab order.
#include "resource.h"
#include "templates.h"

#include <iterator>

namespace {

using enum DialogControlClass;

// A pop-up with a caption, a system menu and a modal frame, placed by CenterOnParent.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDefaultButton = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;  // 0x50010001
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;            // 0x50010000
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL; // 0x50810080
constexpr DWORD kLeftText = kChild | WS_GROUP | SS_LEFT;                  // 0x50020000
constexpr DWORD kCentredText = kChild | WS_GROUP | SS_CENTER;             // 0x50020001
constexpr DWORD kRightText = kChild | WS_GROUP | SS_RIGHT;                // 0x50020002
constexpr DWORD kIcon = kChild | SS_ICON;                                 // 0x50000003

// Statics that the program never addresses.
constexpr std::int16_t kNoId = -1;

static_assert(kDialogStyle == 0x90C80080);
static_assert(kDefaultButton == 0x50010001 && kButton == 0x50010000 && kEdit == 0x50810080);
static_assert(kLeftText == 0x50020000 && kCentredText == 0x50020001 && kRightText == 0x50020002);
static_assert(kIcon == 0x50000003);

const DLGITEMTEMPLATE kAboutItems[] = {
    {Button, IDOK, kDefaultButton, 52, 48, 50, 14, "OK", 0},
    {Static, kNoId, kIcon, 8, 8, 18, 20, "", IDI_APP},
    {Static, kNoId, kCentredText, 32, 8, 116, 8, "ペルモラ for Windows", 0},
    {Static, kNoId, kCentredText, 32, 20, 116, 8, "Version 1.00", 0},
    {Static, kNoId, kCentredText, 32, 32, 116, 8, "© 2026 The Pelmora developers", 0},
};

// The labels use full-width brackets and tilde, the note a full-width 3, and Cancel is
// written in half-width katakana.
const DLGITEMTEMPLATE kChangeItems[] = {
    {Button, IDOK, kDefaultButton, 127, 6, 50, 14, "OK", 0},
    {Button, IDCANCEL, kButton, 127, 23, 50, 14, "ｷｬﾝｾﾙ", 0},
    {Static, kNoId, kLeftText, 8, 12, 96, 8, "横のマス目の数（1～99）", 0},
    {Edit, IDC_WIDTH, kEdit, 104, 10, 13, 12, "", 0},
    {Static, kNoId, kLeftText, 8, 30, 96, 8, "縦のマス目の数（1～99）", 0},
    {Edit, IDC_HEIGHT, kEdit, 104, 28, 13, 12, "", 0},
    {Static, kNoId, kCentredText, 4, 52, 176, 8, "※ 少なくとも一方は３の倍数にしてください。", 0},
};

// One row per rank r at y = 12 r: the rank, the name (IDC_NAME1 + r - 1), the move count
// (IDC_TIME1 + r - 1) and the unit. Ranks 1 to 9 have full-width digits, rank 10 ASCII ones.
const DLGITEMTEMPLATE kScoreItems[] = {
    {Button, IDOK, kDefaultButton, 79, 140, 50, 14, "OK", 0},
    {Button, IDC_CLEAR, kButton, 19, 140, 50, 14, "クリア(&C)", 0},

    {Static, kNoId, kLeftText, 8, 12, 20, 8, "１位", 0},
    {Static, IDC_NAME1 + 0, kLeftText, 32, 12, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 0, kRightText, 100, 12, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 12, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 24, 20, 8, "２位", 0},
    {Static, IDC_NAME1 + 1, kLeftText, 32, 24, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 1, kRightText, 100, 24, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 24, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 36, 20, 8, "３位", 0},
    {Static, IDC_NAME1 + 2, kLeftText, 32, 36, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 2, kRightText, 100, 36, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 36, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 48, 20, 8, "４位", 0},
    {Static, IDC_NAME1 + 3, kLeftText, 32, 48, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 3, kRightText, 100, 48, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 48, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 60, 20, 8, "５位", 0},
    {Static, IDC_NAME1 + 4, kLeftText, 32, 60, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 4, kRightText, 100, 60, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 60, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 72, 20, 8, "６位", 0},
    {Static, IDC_NAME1 + 5, kLeftText, 32, 72, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 5, kRightText, 100, 72, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 72, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 84, 20, 8, "７位", 0},
    {Static, IDC_NAME1 + 6, kLeftText, 32, 84, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 6, kRightText, 100, 84, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 84, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 96, 20, 8, "８位", 0},
    {Static, IDC_NAME1 + 7, kLeftText, 32, 96, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 7, kRightText, 100, 96, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 96, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 108, 20, 8, "９位", 0},
    {Static, IDC_NAME1 + 8, kLeftText, 32, 108, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 8, kRightText, 100, 108, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 108, 12, 8, "手", 0},

    {Static, kNoId, kLeftText, 8, 120, 20, 8, "10位", 0},
    {Static, IDC_NAME1 + 9, kLeftText, 32, 120, 64, 8, "記録なし", 0},
    {Static, IDC_TIME1 + 9, kRightText, 100, 120, 24, 8, "", 0},
    {Static, kNoId, kLeftText, 128, 120, 12, 8, "手", 0},
};
static_assert(std::size(kScoreItems) == 42);

// The name field comes first, so it gets the focus; OK is not a default button, so Enter
// in the field arrives as IDOK.
const DLGITEMTEMPLATE kRecordItems[] = {
    {Edit, IDC_RECNAME, kEdit, 12, 40, 156, 13, "", 0},
    {Button, IDOK, kButton, 64, 64, 50, 14, "OK", 0},
    {Static, kNoId, kLeftText, 12, 12, 164, 8, "あなたの記録が上位10位以内に入りました。", 0},
    {Static, kNoId, kLeftText, 12, 28, 100, 8, "名前を入力してください。", 0},
};

template <typename T, std::size_t N> constexpr WORD Count(const T (&)[N]) {
    return static_cast<WORD>(N);
}

} // namespace

const DLGTEMPLATE kAboutDialog = {kDialogStyle,      0, 0, 153, 68, "ペルモラについて", kAboutItems,
                                  Count(kAboutItems)};
const DLGTEMPLATE kChangeDialog = {kDialogStyle,       0, 0, 183, 72, "盤面の変更", kChangeItems,
                                   Count(kChangeItems)};
// The caption is replaced by the list's own when it opens.
const DLGTEMPLATE kScoreDialog = {kDialogStyle,      0, 0, 149, 164, "ハイスコア", kScoreItems,
                                  Count(kScoreItems)};
const DLGTEMPLATE kRecordDialog = {kDialogStyle,       0, 0, 177, 88, "記録更新", kRecordItems,
                                   Count(kRecordItems)};
