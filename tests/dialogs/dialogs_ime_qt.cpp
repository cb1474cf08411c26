// A record name typed through an input method on Qt: the text being composed is no edit yet,
// and the committed text reaches the record dialog, the high-score list and the profile.
#include "dialogs_fixture.h"
#include "qtbackend.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <string>
#include <vector>

namespace dialogs_test {
namespace {

using InputMethod = DialogsTest;

// The committed name 山田 as its UTF-8 bytes, spelled out so that what is stored is checked
// apart from how the compiler reads this file.
const std::string kYamada = "\xE5\xB1\xB1\xE7\x94\xB0";

// The real edit field of the record dialog, which must hold the keyboard focus, as an input
// method only ever talks to the focused widget.
QLineEdit* FocusedNameField(HWND record) {
    auto* window = qtbackend::LookupAs<qtbackend::DialogWindow>(record);
    const int index = core::ControlIndex(record, IDC_RECNAME);
    if (!window || index < 0) {
        ADD_FAILURE() << "the record dialog has no name field";
        return nullptr;
    }
    auto* edit = qobject_cast<QLineEdit*>(window->controls[index]);
    EXPECT_NE(edit, nullptr) << "the name field is no QLineEdit";
    EXPECT_EQ(window->focusWidget(), edit);
    return edit;
}

// What an input method sends while composing (a preedit string) and when the user accepts the
// composition (a commit string); false when the field turned the event down.
bool SendInputMethod(QLineEdit* edit, const QString& preedit, const QString& commit) {
    QList<QInputMethodEvent::Attribute> attributes;
    if (!preedit.isEmpty())
        attributes.append({QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1});
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty()) event.setCommitString(commit);
    QCoreApplication::sendEvent(edit, &event);
    return event.isAccepted();
}

TEST_F(InputMethod, CommittedNameIsStoredAndListed) {
    Store(kThreeByOne);
    HWND record = 0;
    WinThreeByOne();
    Step([&] {
        record = OpenDialog(IDD_RECORD);
        if (!record) return;
        EXPECT_EQ(tp::FocusedControl(record), IDC_RECNAME);
        QLineEdit* edit = FocusedNameField(record);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(SendInputMethod(edit, QStringLiteral("やまだ"), QString()));
    });
    Step([&] {
        ASSERT_EQ(tp::ActiveDialog(), record);
        // Composed but not committed: neither the field's text nor the dialog's.
        QLineEdit* edit = FocusedNameField(record);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString());
        EXPECT_EQ(tp::ControlText(record, IDC_RECNAME), "");
        EXPECT_TRUE(SendInputMethod(edit, QString(), QStringLiteral("山田")));
    });
    Step([&] {
        ASSERT_EQ(tp::ActiveDialog(), record);
        EXPECT_EQ(tp::ControlText(record, IDC_RECNAME), kYamada);
        EXPECT_EQ(Stored(), kThreeByOne) << "nothing is stored before Enter";
        tp::PressKey(record, VK_RETURN);
    });
    Step([] {
        const HWND list = OpenDialog(IDD_SCORE);
        if (!list) return;
        EXPECT_EQ(ReadList(list), Rows({{kYamada, "1"}}));
        tp::PressKey(list, VK_ESCAPE);
    });
    Step([] { EXPECT_EQ(tp::ActiveDialog(), 0); });
    CloseProgram();
    RunProgram();
    EXPECT_EQ(ProfileKeys(), (std::vector<ProfileKey>{{"Pelmora", "Width", "3"},
                                                      {"Pelmora", "Height", "1"},
                                                      {"3x1", "Time0", "1"},
                                                      {"3x1", "Name0", kYamada}}));
}

} // namespace
} // namespace dialogs_test
