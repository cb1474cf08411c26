// The test drivers on Qt: each one acts through the real widgets with the events a person's
// action makes, so a test goes the same way through Qt as the program does.
#include "qtbackend.h"

#include "testing.h"
#include "testing_detail.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cctype>

namespace {

using qtbackend::DialogWindow;
using qtbackend::Frame;

void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, int x, int y) {
    const QPointF local(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void Click(HWND hwnd, Qt::MouseButton button, int x, int y, bool twice) {
    Frame* frame = qtbackend::LookupAs<Frame>(hwnd);
    if (!frame) return;
    QWidget* client = frame->client;
    SendMouse(client, QEvent::MouseButtonPress, button, x, y);
    SendMouse(client, QEvent::MouseButtonRelease, button, x, y);
    if (!twice) return;
    SendMouse(client, QEvent::MouseButtonDblClick, button, x, y);
    SendMouse(client, QEvent::MouseButtonRelease, button, x, y);
}

template <class Control> Control* Find(HWND dialog, std::int16_t id) {
    DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog);
    const int index = window ? core::ControlIndex(dialog, id) : -1;
    return index < 0 ? nullptr : qobject_cast<Control*>(window->controls[index]);
}

} // namespace

namespace testing_platform {

void Press(HWND hwnd, int x, int y) {
    Click(hwnd, Qt::LeftButton, x, y, false);
}
void DoublePress(HWND hwnd, int x, int y) {
    Click(hwnd, Qt::LeftButton, x, y, true);
}
void RightPress(HWND hwnd, int x, int y) {
    Click(hwnd, Qt::RightButton, x, y, false);
}

void ResizeClient(HWND hwnd, int width, int height) {
    Frame* frame = qtbackend::LookupAs<Frame>(hwnd);
    if (!frame) return;
    frame->SetClientSize(width, height);
    // A shown frame has reported through its resize event; a hidden one reports now.
    frame->client->ReportSize();
}

void ChooseMenu(HWND hwnd, WORD id) {
    Frame* frame = qtbackend::LookupAs<Frame>(hwnd);
    if (QAction* action = frame ? frame->FindCommand(id) : nullptr) action->trigger();
}

void Close(HWND hwnd) {
    if (QWidget* window = qtbackend::Lookup(hwnd)) {
        QCloseEvent event;
        QCoreApplication::sendEvent(window, &event);
    }
}

// Replaces the text the way typing over a selection does, so QLineEdit reports it as an edit.
void TypeText(HWND dialog, std::int16_t id, const std::string& utf8) {
    if (auto* edit = Find<QLineEdit>(dialog, id)) {
        edit->selectAll();
        edit->insert(QString::fromStdString(utf8));
    }
}

void ClickButton(HWND dialog, std::int16_t id) {
    if (auto* button = Find<QPushButton>(dialog, id)) button->click();
}

void PressKey(HWND dialog, WPARAM key, bool shift) {
    DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog);
    if (!window) return;
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    int code = 0;
    QString text;
    Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    switch (key) {
    case VK_RETURN:
        code = Qt::Key_Return;
        text = QStringLiteral("\r");
        break;
    case VK_ESCAPE:
        code = Qt::Key_Escape;
        text = QStringLiteral("\x1b");
        break;
    case VK_TAB:
        code = shift ? Qt::Key_Backtab : Qt::Key_Tab;
        text = QStringLiteral("\t");
        break;
    default: return;
    }
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// As Qt delivers a key: first the shortcut override to the focused widget, then, unless a
// shortcut took it, the key itself. A letter with Alt arrives without text, as from xcb.
void PressLetter(HWND dialog, char letter, bool alt) {
    DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog);
    if (!window) return;
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;
    const int code = Qt::Key_A + (std::toupper(static_cast<unsigned char>(letter)) - 'A');
    const QString text = alt ? QString() : QString(QChar::fromLatin1(letter));
    QKeyEvent override(QEvent::ShortcutOverride, code, modifiers, text);
    override.ignore();
    QCoreApplication::sendEvent(target, &override);
    if (alt && !override.isAccepted()) return; // Qt's own shortcut would have acted
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// A dialog that is not the active window takes the focus without Qt's focus signal, so the
// change is reported here as well; the dialog never reports the same control twice.
void FocusControl(HWND dialog, std::int16_t id) {
    auto* control = Find<QWidget>(dialog, id);
    if (!control) return;
    DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog);
    control->setFocus(Qt::MouseFocusReason);
    window->ReportFocus(control);
}

namespace detail {

// Between tests no help viewer stays open and no retired window is left.
void ResetDrivers() {
    backend::CloseHelp();
    qtbackend::DeleteRetired();
}

} // namespace detail

} // namespace testing_platform
