// Dialogs: a real modal window per template with push buttons, edit fields, texts and icons at
// the core's pixel rectangles. The core owns texts, focus and the meaning of Enter, Esc, Tab
// and Close; this side reports what the user does and shows what the core sets.
#include "qtbackend.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace qtbackend {
namespace {

constexpr DWORD kTypeMask = 0x000F; // the button or static type in a control's style

bool IsText(const DLGITEMTEMPLATE& item) {
    return item.kind == DialogControlClass::Static && (item.style & kTypeMask) != SS_ICON &&
           item.text && *item.text;
}

// The label of an edit field: the text that stands nearest before it, on its line to its left
// or above it and overlapping it across; of two equally near the earlier in the template.
// Returns the label's template index, or -1.
int LabelOf(const DLGTEMPLATE& tmpl, WORD edit) {
    const DLGITEMTEMPLATE& e = tmpl.items[edit];
    int best = -1;
    int bestGap = 0;
    for (WORD i = 0; i < tmpl.count; ++i) {
        const DLGITEMTEMPLATE& t = tmpl.items[i];
        if (!IsText(t)) continue;
        const bool sameLine = t.y < e.y + e.cy && e.y < t.y + t.cy;
        const bool acrossOverlap = t.x < e.x + e.cx && e.x < t.x + t.cx;
        int gap;
        if (sameLine && t.x + t.cx <= e.x)
            gap = e.x - (t.x + t.cx);
        else if (acrossOverlap && t.y + t.cy <= e.y)
            gap = e.y - (t.y + t.cy);
        else
            continue;
        if (best < 0 || gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace

DialogWindow::DialogWindow(HWND hwnd, QWidget* owner, const DLGTEMPLATE* tmpl)
    : QDialog(owner), hwnd(hwnd), tmpl(tmpl) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QString::fromUtf8(tmpl->caption ? tmpl->caption : ""));
    // The client size by the same dialog-unit rule as the controls.
    const DLGITEMTEMPLATE whole{
        DialogControlClass::Static, -1, 0, 0, 0, tmpl->cx, tmpl->cy, nullptr, 0};
    setFixedSize(ToQRect(core::DialogControlRect(whole)).size());
    installEventFilter(this);

    for (WORD i = 0; i < tmpl->count; ++i) {
        const DLGITEMTEMPLATE& item = tmpl->items[i];
        const QString text = QString::fromUtf8(item.text ? item.text : "");
        const int index = i;
        QWidget* control = nullptr;
        switch (item.kind) {
        case DialogControlClass::Button: {
            auto* button = new QPushButton(text, this);
            // Only the template's default button is drawn as one: Qt would otherwise make the
            // first button of a dialog without one its default (the core handles Enter).
            button->setAutoDefault(false);
            button->setDefault((item.style & kTypeMask) == BS_DEFPUSHBUTTON);
            connect(button, &QPushButton::clicked, this, [this, button, index] {
                if (!this->hwnd) return;
                // The core gives a clicked button the focus; so does this side, also for a
                // click by mnemonic.
                knownFocus = index;
                button->setFocus(Qt::OtherFocusReason);
                Report report;
                core::ButtonClicked(this->hwnd, index);
            });
            control = button;
            break;
        }
        case DialogControlClass::Edit: {
            auto* edit = new QLineEdit(text, this);
            edit->setFrame(true);
            edit->setMaxLength(std::numeric_limits<int>::max());
            connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& now) {
                if (!this->hwnd) return;
                Report report;
                core::ControlTextEdited(this->hwnd, index, now.toStdString());
            });
            control = edit;
            break;
        }
        case DialogControlClass::Static: {
            auto* label = new QLabel(this);
            const DWORD type = item.style & kTypeMask;
            if (type == SS_ICON) {
                if (const ICONIMAGE* icon = core::IconResource(item.icon))
                    label->setPixmap(QPixmap::fromImage(IconImage(*icon)));
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            } else {
                label->setTextFormat(Qt::PlainText);
                label->setText(text);
                const Qt::Alignment across = type == SS_CENTER  ? Qt::AlignHCenter
                                             : type == SS_RIGHT ? Qt::AlignRight
                                                                : Qt::AlignLeft;
                label->setAlignment(across | Qt::AlignTop);
            }
            control = label;
            break;
        }
        }
        control->setGeometry(ToQRect(core::DialogControlRect(item)));
        control->setVisible(item.style & WS_VISIBLE);
        control->installEventFilter(this);
        controls.push_back(control);
    }
    // An edit field's accessible name is its label's text, through Qt's buddy relation, so a
    // screen reader names the field as a sighted user reads it.
    for (WORD i = 0; i < tmpl->count; ++i) {
        if (tmpl->items[i].kind != DialogControlClass::Edit) continue;
        const int label = LabelOf(*tmpl, i);
        if (label >= 0) static_cast<QLabel*>(controls[label])->setBuddy(controls[i]);
    }
    ApplyWindowFlags();
    // Until the dialog manager focuses a control the dialog itself holds the focus, so that Qt
    // does not pick a control of its own when the window is activated.
    setFocusPolicy(Qt::TabFocus);
    setFocus(Qt::OtherFocusReason);
}

int DialogWindow::IndexOf(const QWidget* widget) const {
    for (; widget && widget != this; widget = widget->parentWidget()) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i] == widget) return static_cast<int>(i);
        }
    }
    return -1;
}

void DialogWindow::ReportFocus(const QWidget* widget) {
    const int index = IndexOf(widget);
    if (!hwnd || index < 0 || index == knownFocus) return;
    knownFocus = index;
    Report report;
    core::ControlFocused(hwnd, index);
}

// Without SC_CLOSE the frame offers no Close; changing the flags hides a shown window.
void DialogWindow::ApplyWindowFlags() {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((tmpl->style & WS_SYSMENU) && closeEnabled)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (flags == windowFlags()) return;
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown) show();
}

namespace {

// The character a key press types, as the dialog manager compares mnemonics; 0 for none (a
// control key, the space bar, which presses the focused button). With Alt held Qt may give no
// text: then the key's own code, which for a letter or digit is its character.
char32_t TypedCharacter(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.size() == 1 && text[0].isPrint() && !text[0].isSpace()) return text[0].unicode();
    const int code = key.key();
    return code > 0x20 && code < 0x7F ? static_cast<char32_t>(code) : 0;
}

bool AltOnly(const QKeyEvent& key) {
    return (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::AltModifier;
}

} // namespace

// Enter, Esc, Tab and Backtab belong to the dialog manager, wherever the focus is; so do
// mnemonic letters: Alt+letter always (the shortcut Qt would make of a button's "&C" is taken
// over before it fires), a plain letter unless an edit field has the focus and types it.
bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (AltOnly(*key) && TypedCharacter(*key) != 0) {
            event->accept();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (const char32_t ch = TypedCharacter(*key)) {
        const bool alt = AltOnly(*key);
        const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        if (alt || (plain && !qobject_cast<QLineEdit*>(focusWidget()))) {
            if (hwnd) {
                Report report;
                core::DialogCharacter(hwnd, ch, alt);
            }
            return true;
        }
    }
    bool shift = key->modifiers() & Qt::ShiftModifier;
    WPARAM vk = 0;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: vk = VK_RETURN; break;
    case Qt::Key_Escape: vk = VK_ESCAPE; break;
    case Qt::Key_Tab: vk = VK_TAB; break;
    case Qt::Key_Backtab:
        vk = VK_TAB;
        shift = true;
        break;
    default: return QDialog::eventFilter(watched, event);
    }
    if (hwnd) {
        Report report;
        core::DialogKey(hwnd, vk, shift);
    }
    return true;
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!hwnd) return;
    Report report;
    core::CloseRequested(hwnd);
}

void DialogWindow::moveEvent(QMoveEvent*) {
    if (!hwnd || !isVisible()) return;
    const QRect outer = OuterRect(*this, hwnd, 0, true);
    Report report;
    core::WindowMoved(hwnd, ToRect(outer));
}

} // namespace qtbackend

namespace backend {

using qtbackend::DialogWindow;

void CreateDialogWindow(HWND dialog, HWND owner, const DLGTEMPLATE* tmpl, const RECT& outer) {
    qtbackend::EnsureReady();
    qtbackend::DeleteRetired();
    auto* window = new DialogWindow(dialog, qtbackend::Lookup(owner), tmpl);
    qtbackend::Register(dialog, window);
    window->move(outer.left, outer.top);
    // Before the dialog procedure centres the dialog: its outer rectangle by the real frame.
    if (const std::optional<QMargins> margins = qtbackend::X11Frame(*window, true)) {
        qtbackend::LearnMargins(*margins, 0, true);
        const QRect framed = QRect(QPoint(0, 0), window->size()).marginsAdded(*margins);
        core::WindowMoved(dialog, qtbackend::ToRect(framed.translated(outer.left - framed.left(),
                                                                      outer.top - framed.top())));
    }
}

void ShowDialogWindow(HWND dialog) {
    if (DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog)) {
        window->show();
        window->activateWindow();
    }
}

// The window below gets the keyboard back: without a window manager the X input focus would
// fall to the root window, where no key reaches the program.
void DestroyDialogWindow(HWND dialog) {
    DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog);
    const QPointer<QWidget> below = window ? window->parentWidget() : nullptr;
    const bool active = window && window->isActiveWindow();
    qtbackend::Retire(dialog);
    if (below && active) below->window()->activateWindow();
}

void SetControlText(HWND dialog, int index, const std::string& utf8) {
    DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog);
    if (!window || index < 0 || index >= static_cast<int>(window->controls.size())) return;
    const QString text = QString::fromStdString(utf8);
    QWidget* control = window->controls[index];
    // setText never emits textEdited, so the core's own text is not echoed as an edit.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull()) {
        label->setText(text);
    }
}

void SetControlFocus(HWND dialog, int index, bool selectAll) {
    DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog);
    if (!window || index < 0 || index >= static_cast<int>(window->controls.size())) return;
    window->knownFocus = index;
    QWidget* control = window->controls[index];
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && selectAll) edit->selectAll();
}

void SetCloseEnabled(HWND dialog, bool enabled) {
    if (DialogWindow* window = qtbackend::LookupAs<DialogWindow>(dialog)) {
        window->closeEnabled = enabled;
        window->ApplyWindowFlags();
    }
}

} // namespace backend
