// The dialog manager, driven as a person would: focus after WM_INITDIALOG, Enter, Esc, Close
// and Tab, DialogBox's result, the owner while a dialog runs, a dialog opened from inside
// another, and the controls' text and numbers.
#include "platform_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_platform::ActiveDialog;
using testing_platform::ControlText;
using testing_platform::ControlTextSelected;
using testing_platform::FocusedControl;
using testing_platform::Script;

constexpr WORD kDialogA = 201, kDialogB = 202;
// The same id stands for the edit field in all three templates, and kOther for a push button in
// each, so one set of actions and checks serves every dialog.
constexpr std::int16_t kEdit = 1000, kGo = 10, kOther = 11;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// A: a label, an edit field, the default button Go and the push button Other.
const DLGITEMTEMPLATE kItemsA[] = {
    {DialogControlClass::Static, -1, kChild | SS_LEFT, 4, 4, 40, 8, "名前", 0},
    {DialogControlClass::Edit, kEdit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 14, 60,
     12, "12", 0},
    {DialogControlClass::Button, kGo, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 4, 26, 14, "Go",
     0},
    {DialogControlClass::Button, kOther, kChild | WS_TABSTOP | BS_PUSHBUTTON, 70, 22, 26, 14,
     "Other", 0},
};
// B: an edit field and a push button, no default button.
const DLGITEMTEMPLATE kItemsB[] = {
    {DialogControlClass::Edit, kEdit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 60,
     12, "", 0},
    {DialogControlClass::Button, kOther, kChild | WS_TABSTOP | BS_PUSHBUTTON, 70, 4, 26, 14,
     "Other", 0},
};
// WS_SYSMENU gives the dialogs the system menu whose SC_CLOSE item RecordingDlgProc may delete.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
const DLGTEMPLATE kTemplateA{kDialogStyle, 0, 0, 100, 40, "テストA", kItemsA, 4};
const DLGTEMPLATE kTemplateB{kDialogStyle, 0, 0, 100, 24, "テストB", kItemsB, 2};

// M: an edit field, then buttons with the mnemonics C and t, and one whose "&&" is no mnemonic.
constexpr WORD kDialogM = 203;
constexpr std::int16_t kClear = 12, kAmpersand = 13;
// The mnemonic is the letter after the ampersand, not the first of the caption: "O&ther" answers
// to T. The edit field comes first in the template, so it has the focus at the start and one Tab
// leads to Clear.
const DLGITEMTEMPLATE kItemsM[] = {
    {DialogControlClass::Edit, kEdit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 60,
     12, "", 0},
    {DialogControlClass::Button, kClear, kChild | WS_TABSTOP | BS_PUSHBUTTON, 70, 4, 40, 14,
     "クリア(&C)", 0},
    {DialogControlClass::Button, kOther, kChild | WS_TABSTOP | BS_PUSHBUTTON, 70, 22, 40, 14,
     "O&ther", 0},
    {DialogControlClass::Button, kAmpersand, kChild | WS_TABSTOP | BS_PUSHBUTTON, 70, 40, 40, 14,
     "R&&D", 0},
};
const DLGTEMPLATE kTemplateM{kDialogStyle, 0, 0, 120, 60, "テストM", kItemsM, 4};

} // namespace

const RESOURCE g_programResources[] = {
    {ResourceType::Dialog, kDialogA, &kTemplateA},
    {ResourceType::Dialog, kDialogB, &kTemplateB},
    {ResourceType::Dialog, kDialogM, &kTemplateM},
};
const WORD g_programResourceCount = 3;
const PROGRAMIDENTITY g_programIdentity{"platform_test", "platform_test", "help",
                                        nullptr,         "platform_test", "VL Gothic"};

namespace {

// The dialog procedure under test: it records every command and, as configured, deletes
// Close and answers WM_INITDIALOG.
BOOL g_initAnswer = TRUE;
// Read while WM_INITDIALOG is handled, so a test must set it before the dialog is opened.
bool g_deleteClose = false;
std::vector<WORD> g_commands;
std::vector<LPARAM> g_commandParams;
WPARAM g_initParam;

// Commands are recorded but never end the dialog, not even IDCANCEL. The focus and the Close item
// can thus still be looked at afterwards; Run's final step ends the dialog.
BOOL RecordingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        g_initParam = wParam;
        if (g_deleteClose) DeleteMenu(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND);
        return g_initAnswer;
    case WM_COMMAND:
        g_commands.push_back(wParam);
        // Pushed together with the id, so equal indexes in the two vectors belong to the same
        // command.
        g_commandParams.push_back(lParam);
        return TRUE;
    }
    return FALSE;
}

// The owner: counts presses and paints, and fills itself with g_ownerColour.
int g_ownerPresses, g_ownerPaints;
COLORREF g_ownerColour;
std::vector<WPARAM> g_ownerUser;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: ++g_ownerPresses; return 0;
    // The answer depends on wParam, so a caller can tell that the value arrived and that the
    // result came back: 2 gives 42.
    case WM_USER: g_ownerUser.push_back(wParam); return 40 + wParam;
    case WM_PAINT: {
        ++g_ownerPaints;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(g_ownerColour);
        // Only the invalid part is filled. A new g_ownerColour therefore shows just where the
        // window has been invalidated since.
        FillRect(ps.hdc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The commands the buttons, keys and Close gave.
std::vector<WORD> ButtonCommands() {
    // Where the difference does not apply, the raw list is returned, so a stray command from the
    // edit field still fails a test. Where it does, entries with the field's id are left out:
    // {kEdit, kGo} becomes {kGo}.
    if (!KnownDifference(kOnWin32, "a real edit field tells the dialog of its focus and its "
                                   "changes with WM_COMMAND (EN_SETFOCUS, EN_CHANGE, ...), which "
                                   "the core's does not; the game acts on button ids only"))
        return g_commands;
    std::vector<WORD> buttons;
    for (WORD id : g_commands)
        if (id != kEdit) buttons.push_back(id);
    return buttons;
}

// WM_INITDIALOG's zero answer leaves the focus nowhere in the core.
constexpr const char* kFocusOnActivation =
    "the real dialog manager gives the first tab stop the focus when the dialog is activated, "
    "even after a zero answer to WM_INITDIALOG; the game's procedures answer nonzero";

using Action = std::function<void(HWND dialog)>;

Action Key(WPARAM key, bool shift = false) {
    // Captured by value, as in the factories below: the action runs long after this function has
    // returned, when a reference to its parameters would dangle.
    return [=](HWND d) { testing_platform::PressKey(d, key, shift); };
}
Action CloseIt() {
    return [](HWND d) { testing_platform::Close(d); };
}
Action Click(std::int16_t id) {
    return [=](HWND d) { testing_platform::ClickButton(d, id); };
}
Action FocusOn(std::int16_t id) {
    return [=](HWND d) { testing_platform::FocusControl(d, id); };
}
Action Type(std::int16_t id, std::string text) {
    return [=](HWND d) { testing_platform::TypeText(d, id, text); };
}

// The procedures are plain functions and keep their records in globals, so SetUp resets them for
// every test. The owner's colour is set before the frame is made, since painting the frame uses
// it. Making it may already raise g_ownerPaints.
class Dialogs : public PlatformTest {
protected:
    HWND owner = 0;

    void SetUp() override {
        PlatformTest::SetUp();
        g_initAnswer = TRUE;
        g_deleteClose = false;
        g_commands.clear();
        g_commandParams.clear();
        g_initParam = 0;
        g_ownerPresses = g_ownerPaints = 0;
        g_ownerColour = RGB(10, 20, 30);
        g_ownerUser.clear();
        owner = MakeFrame(OwnerProc, 0, 0, 200, 150);
    }

    // Runs the dialog with one scripted step per action (each runs once the previous one's
    // messages are handled), then one that calls `last` and ends the dialog with 77.
    std::int16_t Run(WORD id, const std::vector<Action>& actions, DLGPROC proc = RecordingDlgProc,
                     std::function<void(HWND)> last = nullptr) {
        // All steps are queued before DialogBox blocks. No dialog exists at this point, so each
        // step asks for the active one when it runs; the action is copied into the step.
        for (const Action& a : actions) Script([a] { a(ActiveDialog()); });
        Script([last] {
            HWND d = ActiveDialog();
            // Has to come before EndDialog: `last` reads controls that are gone once DialogBox has
            // returned.
            if (last) last(d);
            EndDialog(d, 77);
        });
        // A result of 77 tells the caller that the final step ran and that nothing else ended the
        // dialog earlier with another value.
        return DialogBox(1, MAKEINTRESOURCE(id), owner, proc);
    }
};

TEST_F(Dialogs, KeysCloseAndClicksBecomeCommands) {
    struct Case {
        const char* name;
        WORD dialog;
        BOOL initAnswer;
        bool deleteClose;
        std::vector<Action> actions;
        // The exact list in order, so a command sent twice fails as much as a missing one.
        std::vector<WORD> commands;
        std::int16_t focus; // afterwards
    };
    const Case cases[] = {
        {"Enter in the edit field gives the default button",
         kDialogA,
         TRUE,
         false,
         {Key(VK_RETURN)},
         {kGo},
         kEdit},
        {"Enter without a default button gives IDOK",
         kDialogB,
         TRUE,
         false,
         {Key(VK_RETURN)},
         {IDOK},
         kEdit},
        {"Enter on a push button reached by Tab gives that button",
         kDialogA,
         TRUE,
         false,
         {Key(VK_TAB), Key(VK_TAB), Key(VK_RETURN)},
         {kOther},
         kOther},
        {"Enter on the default button",
         kDialogA,
         TRUE,
         false,
         {Key(VK_TAB), Key(VK_RETURN)},
         {kGo},
         kGo},
        {"Enter on a push button focused by a click",
         kDialogB,
         TRUE,
         false,
         {FocusOn(kOther), Key(VK_RETURN)},
         {kOther},
         kOther},
        {"Enter with nothing focused", kDialogA, FALSE, false, {Key(VK_RETURN)}, {kGo}, 0},
        {"Esc gives IDCANCEL", kDialogA, TRUE, false, {Key(VK_ESCAPE)}, {IDCANCEL}, kEdit},
        {"Close gives IDCANCEL", kDialogA, TRUE, false, {CloseIt()}, {IDCANCEL}, kEdit},
        {"Close does nothing once SC_CLOSE is deleted",
         kDialogA,
         TRUE,
         true,
         {CloseIt()},
         {},
         kEdit},
        {"Esc still works without SC_CLOSE",
         kDialogB,
         TRUE,
         true,
         {Key(VK_ESCAPE)},
         {IDCANCEL},
         kEdit},
        {"a click gives the button and focuses it",
         kDialogA,
         TRUE,
         false,
         {Click(kOther)},
         {kOther},
         kOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_initAnswer = c.initAnswer;
        g_deleteClose = c.deleteClose;
        // SetUp runs once for the whole test, not once for each case, so the previous case's
        // commands have to be dropped here.
        g_commands.clear();
        // -1 is neither a control id in the table nor the 0 that stands for no focus, so the check
        // fails if the final step never set it.
        std::int16_t focus = -1;
        bool closeEnabled = !c.deleteClose;
        EXPECT_EQ(Run(c.dialog, c.actions, RecordingDlgProc,
                      [&](HWND d) {
                          focus = FocusedControl(d);
                          closeEnabled = testing_platform::CloseEnabled(d);
                      }),
                  77);
        EXPECT_EQ(ButtonCommands(), c.commands);
        // A nonzero answer is checked on every platform. Only the case with a zero answer may be
        // excused by the known difference.
        if (c.initAnswer || !KnownDifference(kOnWin32, kFocusOnActivation)) {
            EXPECT_EQ(focus, c.focus);
        }
        EXPECT_EQ(closeEnabled, !c.deleteClose);
    }
}

// WM_INITDIALOG's wParam is the first tab stop; a click's command carries the button's own
// handle and BN_CLICKED (0).
TEST_F(Dialogs, MessagesCarryTheControlsHandles) {
    HWND edit = 0, other = 0;
    // The handles are fetched in the final step, while the dialog still exists, and are only
    // compared as numbers afterwards.
    Run(kDialogA, {Click(kOther)}, RecordingDlgProc, [&](HWND d) {
        edit = GetDlgItem(d, kEdit);
        other = GetDlgItem(d, kOther);
    });
    EXPECT_NE(edit, 0);
    // The label comes first in the template but has no WS_TABSTOP, so the edit field is the first
    // tab stop.
    EXPECT_EQ(g_initParam, edit);
    ASSERT_EQ(g_commands.size(), g_commandParams.size());
    bool clicked = false;
    // Looks for the click by id, not by position, because on Win32 the edit field's own
    // notifications may stand in the list too.
    for (std::size_t i = 0; i < g_commands.size(); ++i) {
        if (g_commands[i] != kOther) continue;
        clicked = true;
        // The low word is the button's handle and the high word the notification code.
        EXPECT_EQ(g_commandParams[i], MAKELPARAM(other, 0));
    }
    // Without this flag the test would pass when the loop found no command from the button at all.
    EXPECT_TRUE(clicked);
}

TEST_F(Dialogs, FocusStartsOnTheFirstTabStopAndTabWalksTheTemplateOrder) {
    struct Step {
        const char* name;
        Action action;
        std::int16_t focus;
        bool editSelected;
    };
    // The steps run in one dialog and each starts where the one before left off, so their order
    // matters. The tab stops form the ring edit, Go, Other: three Tabs go once round it and three
    // Shift+Tabs go back.
    const Step steps[] = {
        {"after a nonzero WM_INITDIALOG", [](HWND) {}, kEdit, true},
        {"Tab skips the label", Key(VK_TAB), kGo, false},
        {"Tab", Key(VK_TAB), kOther, false},
        {"Tab wraps round to the edit field and selects its text", Key(VK_TAB), kEdit, true},
        {"Shift+Tab wraps back", Key(VK_TAB, true), kOther, false},
        {"Shift+Tab", Key(VK_TAB, true), kGo, false},
        {"Shift+Tab to the edit field", Key(VK_TAB, true), kEdit, true},
        {"typing replaces the selection", Type(kEdit, "34"), kEdit, false},
        {"a click elsewhere", FocusOn(kOther), kOther, false},
        {"a click in the edit field selects nothing", FocusOn(kEdit), kEdit, false},
    };
    // Each check runs as the next step, after the action's own messages are handled.
    std::vector<std::pair<std::int16_t, bool>> seen;
    // Each step becomes two actions, the step and its check, so the ten steps make twenty and the
    // entry of `seen` for step i has index i.
    std::vector<Action> interleaved;
    for (const Step& s : steps) {
        interleaved.push_back(s.action);
        interleaved.push_back([&seen](HWND d) {
            seen.emplace_back(FocusedControl(d), ControlTextSelected(d, kEdit));
        });
    }
    Run(kDialogA, interleaved);
    // Fatal, because the loop below uses the index into `seen` for `steps` as well.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        EXPECT_EQ(seen[i].first, steps[i].focus);
        EXPECT_EQ(seen[i].second, steps[i].editSelected);
    }
    // Moving the focus and typing must not press a button: the whole walk over Go and Other gives
    // no button command.
    EXPECT_TRUE(ButtonCommands().empty());
}

TEST_F(Dialogs, AZeroAnswerToInitDialogLeavesTheFocusAlone) {
    g_initAnswer = FALSE;
    // Must not start at 0, which is the expected answer and would hide a final step that never
    // ran.
    std::int16_t focus = -1;
    Run(kDialogA, {}, RecordingDlgProc, [&](HWND d) { focus = FocusedControl(d); });
    if (!KnownDifference(kOnWin32, kFocusOnActivation)) {
        EXPECT_EQ(focus, 0);
    }
}

// Uses g_initAnswer as a switch, not as the answer: 2 ends the dialog with 9 while it is being set
// up, other values let it run until IDOK ends it with 5. WM_INITDIALOG is answered with TRUE in
// both cases.
BOOL EndingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        if (g_initAnswer == 2) EndDialog(dialog, 9);
        return TRUE;
    }
    if (message == WM_COMMAND && wParam == IDOK) {
        EndDialog(dialog, 5);
        return TRUE;
    }
    return FALSE;
}

TEST_F(Dialogs, DialogBoxReturnsEndDialogsResultAndTheDialogIsGone) {
    HWND seen = 0;
    // The handle is kept for the checks after the dialog has ended. Visibility, caption and parent
    // must be read here, while it is still a window.
    Script([&] {
        seen = ActiveDialog();
        EXPECT_EQ(testing_platform::DialogTemplateId(seen), kDialogB);
        EXPECT_TRUE(testing_platform::IsVisible(seen));
        EXPECT_EQ(testing_platform::Caption(seen), "テストB");
        EXPECT_EQ(GetParent(seen), owner);
        // Dialog B has no default button, so Enter gives IDOK, on which EndingDlgProc ends with 5.
        testing_platform::PressKey(seen, VK_RETURN);
    });
    EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(kDialogB), owner, EndingDlgProc), 5);
    EXPECT_NE(seen, 0);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_EQ(ActiveDialog(), 0);
    // The owner is the only window left, so neither the dialog nor any helper window stays behind.
    EXPECT_EQ(testing_platform::Windows(), std::vector<HWND>{owner});

    // Ended inside WM_INITDIALOG: DialogBox returns without waiting for anything.
    g_initAnswer = 2;
    EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(kDialogB), owner, EndingDlgProc), 9);
    // The module has no template 999: the result is -1, which differs from both results
    // EndingDlgProc can give.
    EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(999), owner, EndingDlgProc), -1);
}

TEST_F(Dialogs, TheQuitMessageEndsARunningDialogAndReachesTheOuterLoop) {
    // Nothing here calls EndDialog; the quit message alone has to bring DialogBox back.
    Script([] { PostQuitMessage(4); });
    const std::int16_t result = DialogBox(1, MAKEINTRESOURCE(kDialogB), owner, RecordingDlgProc);
    if (!KnownDifference(kOnWin32, "the real DialogBox ended by the quit message returns the "
                                   "dialog's result so far, not -1; the game ends either way")) {
        EXPECT_EQ(result, -1);
    }
    EXPECT_EQ(ActiveDialog(), 0);
    MSG msg;
    // The dialog's loop met the quit message first, yet the outer loop must still get it with its
    // exit code: GetMessage gives FALSE and wParam is the 4 that was posted.
    EXPECT_EQ(GetMessage(&msg, 0, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 4);
}

TEST_F(Dialogs, TheOwnerIsPaintedButTakesNoInputWhileTheDialogRuns) {
    // The frame may have painted itself when it was made, so the paints are counted from here.
    int paintsBefore = g_ownerPaints;
    bool ownerEnabled = true;
    COLORREF shown = 0;
    // Two actions, since the owner repaints only after the first one has returned. The second then
    // reads the pixel in the new colour.
    Run(kDialogA, {[&](HWND) {
                       ownerEnabled = IsWindowEnabled(owner) != FALSE;
                       testing_platform::Press(owner, 20, 20);
                       g_ownerColour = RGB(200, 100, 0);
                       InvalidateRect(owner, nullptr, FALSE);
                   },
                   [&](HWND) { shown = testing_platform::Pixel(owner, 20, 20); }});
    EXPECT_FALSE(ownerEnabled);
    // One invalidation gives exactly one paint, no matter that the owner is disabled.
    EXPECT_EQ(g_ownerPaints, paintsBefore + 1);
    EXPECT_EQ(shown, RGB(200, 100, 0));
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Gives a press that had merely been held back the chance to arrive, so that the zero below
    // means it was dropped.
    RunUntilIdle();
    EXPECT_EQ(g_ownerPresses, 0); // dropped, not kept for later
    // The same press at the same point counts now, which shows that the disabled state was what
    // stopped it before.
    Script([&] { testing_platform::Press(owner, 20, 20); });
    RunUntilIdle();
    EXPECT_EQ(g_ownerPresses, 1);
}

// A's Other button asks the owner something and opens B over A.
std::int16_t g_innerResult;
LRESULT g_ownerAnswer;

// The inner DialogBox runs its own message loop inside this WM_COMMAND, so the call for kOther
// returns only after the inner dialog has ended. The outer dialog stays open until IDCANCEL ends
// it with 3.
BOOL OuterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    if (wParam == kOther) {
        // Disabling a window stops input, not sent messages: the owner answers at once with 40 + 2
        // = 42.
        g_ownerAnswer = SendMessage(GetParent(dialog), WM_USER, 2, 0);
        g_innerResult = DialogBox(1, MAKEINTRESOURCE(kDialogB), dialog, EndingDlgProc);
    }
    if (wParam == IDCANCEL) EndDialog(dialog, 3);
    return TRUE;
}

TEST_F(Dialogs, ADialogOpensAnotherFromInsideItsProcedure) {
    HWND outer = 0, inner = 0;
    // Of the four steps, the second and third run in the inner dialog's loop, while the click made
    // by the first is still being handled in OuterDlgProc. The fourth runs after that loop has
    // ended.
    Script([&] {
        outer = ActiveDialog();
        testing_platform::ClickButton(outer, kOther);
    });
    Script([&] {
        inner = ActiveDialog();
        EXPECT_EQ(testing_platform::DialogTemplateId(inner), kDialogB);
        EXPECT_EQ(GetParent(inner), outer);
        EXPECT_FALSE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindowEnabled(owner));
        // If this Esc got through, OuterDlgProc would end the outer dialog, and the last step
        // would not find it active.
        testing_platform::PressKey(outer, VK_ESCAPE); // the outer dialog takes no input now
    });
    // Enter gives IDOK in dialog B, so EndingDlgProc ends it with the 5 expected as g_innerResult.
    Script([&] { testing_platform::PressKey(inner, VK_RETURN); });
    Script([&] {
        EXPECT_EQ(ActiveDialog(), outer);
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_FALSE(IsWindow(inner));
        testing_platform::PressKey(outer, VK_ESCAPE);
    });
    // Cleared just before the run, so a 5 can only come from this inner dialog.
    g_innerResult = 0;
    EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(kDialogA), owner, OuterDlgProc), 3);
    EXPECT_EQ(g_ownerUser, std::vector<WPARAM>{2});
    EXPECT_EQ(g_ownerAnswer, 42);
    EXPECT_EQ(g_innerResult, 5);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Dialogs, GetDlgItemIntReadsTheTypedNumber) {
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // A failed reading gives 0 with FALSE, while a typed "0" gives 0 with TRUE, so only the flag
    // tells them apart. Digits are read up to the first other character: "7x" and "7 8" both give
    // 7. Signed values come back as their 16-bit pattern, -1 as 0xFFFF and -32768 as 0x8000.
    const Case cases[] = {
        {"7", FALSE, 7, TRUE},
        {"07", FALSE, 7, TRUE},
        {" 7", FALSE, 7, TRUE},
        {"\t 42", FALSE, 42, TRUE},
        {"", FALSE, 0, FALSE},
        {"abc", FALSE, 0, FALSE},
        {"-1", FALSE, 0, FALSE},
        {"7x", FALSE, 7, TRUE},
        {"99999", FALSE, 0, FALSE},
        {"65535", FALSE, 65535, TRUE},
        {"65536", FALSE, 0, FALSE},
        {"0", FALSE, 0, TRUE},
        {"-1", TRUE, 0xFFFF, TRUE},
        {"-32768", TRUE, 0x8000, TRUE},
        {"32767", TRUE, 32767, TRUE},
        {"32768", TRUE, 0, FALSE},
        {"-", TRUE, 0, FALSE},
        {"7 8", FALSE, 7, TRUE},
        // Past 16 bits even where 32 bits would cut to a small number; no sign but '-'; ASCII
        // digits only.
        {"65539", FALSE, 0, FALSE},
        {"+5", FALSE, 0, FALSE},
        {"７", FALSE, 0, FALSE},
    };
    std::vector<Action> actions;
    std::vector<std::pair<UINT, BOOL>> got;
    // All cases share one dialog, so each typed text has to replace the last: "07" added after "7"
    // would read as 707.
    for (const Case& c : cases) {
        actions.push_back(Type(kEdit, c.text));
        actions.push_back([&got, c](HWND d) {
            // 2 is neither TRUE nor FALSE, so a call that leaves the flag untouched fails the
            // comparison.
            BOOL translated = 2;
            UINT value = GetDlgItemInt(d, kEdit, &translated, c.isSigned);
            got.emplace_back(value, translated);
            GetDlgItemInt(d, kEdit, nullptr, c.isSigned); // no flag to set: no harm
        });
    }
    Run(kDialogB, actions);
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(std::string("\"") + cases[i].text + "\"" +
                     (cases[i].isSigned ? " signed" : ""));
        EXPECT_EQ(got[i].first, cases[i].value);
        EXPECT_EQ(got[i].second, cases[i].translated);
    }
}

TEST_F(Dialogs, SetDlgItemIntWritesTheSixteenBitValue) {
    struct Case {
        UINT value;
        BOOL isSigned;
        const char* text;
    };
    // The same 16 bits are written in two ways: 0xFFFF is 65535 unsigned and -1 signed, and 32768
    // is 0x8000, the lowest signed value.
    const Case cases[] = {
        {7, FALSE, "7"},
        {0, FALSE, "0"},
        {static_cast<UINT>(-1), FALSE, "65535"},
        {static_cast<UINT>(-1), TRUE, "-1"},
        {32768, TRUE, "-32768"},
        {32767, TRUE, "32767"},
    };
    std::vector<std::string> shown, readBack;
    Run(kDialogB, {}, RecordingDlgProc, [&](HWND d) {
        for (const Case& c : cases) {
            SetDlgItemInt(d, kEdit, c.value, c.isSigned);
            shown.push_back(ControlText(d, kEdit));
            // The longest text, "-32768", takes six bytes and the terminator, so nothing is cut
            // here.
            char buffer[16];
            GetDlgItemText(d, kEdit, buffer, sizeof buffer);
            readBack.push_back(buffer);
        }
    });
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], cases[i].text);
        EXPECT_EQ(readBack[i], cases[i].text);
    }
}

TEST_F(Dialogs, GetDlgItemTextCutsOnlyBetweenCharacters) {
    // 300 bytes: one two-byte character, 99 three-byte kana and one ASCII letter, so that a
    // cut at 255 bytes falls inside a kana.
    std::string text = "é";
    for (int i = 0; i < 99; ++i) text += "か";
    text += "a";
    ASSERT_EQ(text.size(), 300u);
    struct Read {
        std::int16_t size;
        std::int16_t length;
    };
    // The size includes the terminator. 256 leaves 255 bytes: the two-byte character and 84 kana
    // fill 2 + 84 * 3 = 254, and another kana would need 257. 5 leaves four bytes, too few for a
    // kana after the first character; 2 leaves one, too few even for that character, so the text
    // is empty.
    const Read reads[] = {{256, 254}, {301, 300}, {1000, 300}, {5, 2}, {3, 2}, {2, 0}, {1, 0}};
    std::vector<std::string> got;
    std::vector<std::int16_t> lengths;
    Run(kDialogB, {Type(kEdit, text)}, RecordingDlgProc, [&](HWND d) {
        for (const Read& r : reads) {
            // The buffer is larger than the size passed on and filled with '#', so a terminator
            // written too late shows up as extra characters in the string read back.
            std::vector<char> buffer(static_cast<std::size_t>(r.size) + 8, '#');
            lengths.push_back(GetDlgItemText(d, kEdit, buffer.data(), r.size));
            got.emplace_back(buffer.data());
        }
    });
    ASSERT_EQ(got.size(), std::size(reads));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(reads[i].size);
        EXPECT_EQ(lengths[i], reads[i].length);
        EXPECT_EQ(got[i], text.substr(0, static_cast<std::size_t>(reads[i].length)));
    }
    // States the first case once more without the table's length: exactly 84 whole kana follow the
    // first character.
    EXPECT_EQ(got[0], "é" + text.substr(2, 84 * 3));
}

TEST_F(Dialogs, TextThatIsNotUtf8IsReadAsCodePage932) {
    std::string caption, control;
    Run(kDialogB, {}, RecordingDlgProc, [&](HWND d) {
        // Four kana of two bytes each. 0x83 is a continuation byte in UTF-8 and cannot begin a
        // character, so the text is not valid UTF-8 and the fallback applies.
        SetWindowText(d, "\x83\x79\x83\x8B\x83\x82\x83\x89");
        // ASCII after the kana must come through unchanged. The space also ends the last hex
        // escape, which would otherwise take in the digit 6.
        SetDlgItemText(d, kEdit, "\x83\x79\x83\x8B\x83\x82\x83\x89 6x6");
        caption = testing_platform::Caption(d);
        control = ControlText(d, kEdit);
    });
    EXPECT_EQ(caption, "ペルモラ");
    EXPECT_EQ(control, "ペルモラ 6x6");
}

// Mnemonics by Windows' rule: Alt+letter presses the button wherever the focus is; the letter
// alone does so only while the focus is not in an edit field, which takes it as text.
TEST_F(Dialogs, AMnemonicLetterPressesItsButtonAloneOnlyOutsideAnEditField) {
    // The letter's case is passed on as given, since capitals and small letters must find the same
    // mnemonic.
    auto letter = [](char c, bool alt) -> Action {
        return [=](HWND d) { testing_platform::PressLetter(d, c, alt); };
    };
    struct Case {
        const char* name;
        std::vector<Action> actions;
        std::vector<WORD> commands;
    };
    // The Tab in front of a letter moves the focus from the edit field to Clear. The T case
    // therefore shows that a letter presses a button other than the focused one, and the last two
    // cases try the letter both with Alt and alone.
    const Case cases[] = {
        {"C alone in the edit field is text", {letter('c', false)}, {}},
        {"Alt+C in the edit field", {letter('c', true)}, {kClear}},
        {"C alone on a button", {Key(VK_TAB), letter('c', false)}, {kClear}},
        {"a capital C alone on a button", {Key(VK_TAB), letter('C', false)}, {kClear}},
        {"T alone with the focus on another button", {Key(VK_TAB), letter('t', false)}, {kOther}},
        {"Alt+T", {letter('T', true)}, {kOther}},
        {"a letter that is nobody's mnemonic",
         {letter('z', true), Key(VK_TAB), letter('z', false)},
         {}},
        {"&& is an ampersand, not a mnemonic",
         {letter('d', true), Key(VK_TAB), letter('d', false)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_commands.clear();
        Run(kDialogM, c.actions);
        // An empty expected list means that no button was pressed; a pressed one must appear
        // exactly once.
        EXPECT_EQ(ButtonCommands(), c.commands);
    }
}

} // namespace
