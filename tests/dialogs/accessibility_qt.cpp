// What assistive technology reads of the real program on Qt, through Qt's accessibility
// interface: every edit field named by its label, the board named and described by the caption.
#include "dialogs_fixture.h"
#include "qtbackend.h"

#include <QAccessible>
#include <QLineEdit>

#include <string>

namespace dialogs_test {
namespace {

using Accessibility = DialogsTest;

QString Read(QWidget* widget, QAccessible::Text what) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face) {
        ADD_FAILURE() << "no accessible interface";
        return QString();
    }
    return face->text(what);
}

// The accessible name of a dialog's edit field by its id.
std::string EditName(HWND dialog, std::int16_t id) {
    auto* window = qtbackend::LookupAs<qtbackend::DialogWindow>(dialog);
    const int index = core::ControlIndex(dialog, id);
    if (!window || index < 0) {
        ADD_FAILURE() << "no control " << id;
        return std::string();
    }
    auto* edit = qobject_cast<QLineEdit*>(window->controls[index]);
    EXPECT_NE(edit, nullptr) << "control " << id << " is no edit field";
    return Read(edit, QAccessible::Name).toStdString();
}

QWidget* Board() {
    auto* frame = qtbackend::LookupAs<qtbackend::Frame>(g_view.hwnd);
    return frame ? frame->client : nullptr;
}

// A won 3 x 1 game through the record dialog, then the size dialog: the fields a player types
// into, and the board before and after its move.
TEST_F(Accessibility, EditFieldsCarryTheirLabelsAndTheBoardItsSizeAndMoves) {
    Store(kThreeByOne);
    Step([] {
        ASSERT_NE(Board(), nullptr);
        EXPECT_EQ(Read(Board(), QAccessible::Name).toStdString(), "ペルモラ");
        EXPECT_EQ(Read(Board(), QAccessible::Description).toStdString(), GameCaption(3, 1, 0));
    });
    WinThreeByOne();
    Step([] {
        const HWND record = OpenDialog(IDD_RECORD);
        if (!record) return;
        EXPECT_EQ(EditName(record, IDC_RECNAME), "名前を入力してください。");
        EXPECT_EQ(Read(Board(), QAccessible::Description).toStdString(), GameCaption(3, 1, 1));
        tp::PressKey(record, VK_RETURN);
    });
    Step([] {
        if (const HWND list = OpenDialog(IDD_SCORE)) tp::PressKey(list, VK_ESCAPE);
    });
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_CHANGE); });
    Step([] {
        const HWND change = OpenDialog(IDD_CHANGE);
        if (!change) return;
        EXPECT_EQ(EditName(change, IDC_WIDTH), "横のマス目の数（1～99）");
        EXPECT_EQ(EditName(change, IDC_HEIGHT), "縦のマス目の数（1～99）");
        tp::PressKey(change, VK_ESCAPE);
    });
    CloseProgram();
    RunProgram();
}

} // namespace
} // namespace dialogs_test
