// The Qt backend on Qt's offscreen platform, through real widgets and real events: the menu
// bar from a template, mouse, size and close events, text from an input method, dialog layout
// in dialog units of the dialog font, the Close button, the pixels shown and the help viewer.
#include "qt_test_support.h"
#include "qtbackend.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QWindow>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using qtbackend::DialogWindow;
using testing_platform::Script;

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> g_seen;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT && message != WM_MOUSEMOVE)
        g_seen.push_back(Seen{message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class QtBackend : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_seen.clear();
    }
    HWND MakeWindow(WNDPROC proc, UINT style, int width, int height) {
        HWND hwnd = MakeQtWindow(proc, style, width, height);
        g_seen.clear();
        return hwnd;
    }
    static qtbackend::Frame* Widget(HWND hwnd) {
        return qtbackend::LookupAs<qtbackend::Frame>(hwnd);
    }
    static DialogWindow* Dialog(HWND hwnd) { return qtbackend::LookupAs<DialogWindow>(hwnd); }
};

TEST_F(QtBackend, TheMenuBarShowsTheTemplateWithItsMnemonicsAndReportsCommands) {
    HWND hwnd = MakeWindow(RecordingProc, 0, 200, 100);
    QMenuBar* bar = Widget(hwnd)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), QString::fromUtf8("ファイル(&F)"));
    EXPECT_EQ(bar->actions()[1]->text(), QString::fromUtf8("情報(&I)"));
    EXPECT_EQ(QKeySequence::mnemonic(bar->actions()[0]->text()), QKeySequence(Qt::ALT | Qt::Key_F));

    const QList<QAction*> items = bar->actions()[0]->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    const std::vector<std::string> expected = {"開く(&O)", "", "大(99x99)", "設定(&S)..."};
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->text().toStdString(), expected[i]);
        EXPECT_EQ(items[i]->isSeparator(), i == 1);
        EXPECT_TRUE(items[i]->isEnabled());
        EXPECT_FALSE(items[i]->isCheckable());
    }

    // From the keyboard: Alt+F opens the first menu, O picks its first item.
    const auto key = [](QWidget* to, int code, Qt::KeyboardModifiers modifiers, const char* text) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, QString::fromLatin1(text));
        QCoreApplication::sendEvent(to, &press);
    };
    Script([=] {
        ASSERT_EQ(QApplication::activeWindow(), Widget(hwnd));
        key(Widget(hwnd), Qt::Key_F, Qt::AltModifier, "f");
    });
    Script([=] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_EQ(popup, bar->actions()[0]->menu());
        key(popup, Qt::Key_O, Qt::NoModifier, "o");
    });
    // With the mouse: the action triggers.
    Script([=] { items[3]->trigger(); });
    Script([=] { bar->actions()[1]->menu()->actions()[0]->trigger(); });
    RunUntilIdle();
    EXPECT_EQ(g_seen, (std::vector<Seen>{
                          {WM_COMMAND, 40001, 0}, {WM_COMMAND, 40008, 0}, {WM_COMMAND, 40010, 0}}));
}

TEST_F(QtBackend, MousePressesOnTheWindowArriveAtTheSameClientPoint) {
    HWND hwnd = MakeWindow(RecordingProc, CS_DBLCLKS, 200, 100);
    qtbackend::Frame* frame = Widget(hwnd);
    // Through the window, as the window system delivers them: below the menu bar.
    const int menu = frame->findChild<QMenuBar*>()->geometry().bottom() + 1;
    const auto send = [=](QEvent::Type type, Qt::MouseButton button, int x, int y) {
        const QPointF at(x, y + menu);
        QMouseEvent event(type, at, frame->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(frame->windowHandle(), &event);
    };
    Script([=] {
        send(QEvent::MouseButtonPress, Qt::LeftButton, 0, 0);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, 0, 0);
        send(QEvent::MouseButtonPress, Qt::RightButton, 199, 99);
        send(QEvent::MouseButtonRelease, Qt::RightButton, 199, 99);
    });
    Script([=] { testing_platform::DoublePress(hwnd, 37, 58); });
    RunUntilIdle();
    EXPECT_EQ(g_seen, (std::vector<Seen>{{WM_LBUTTONDOWN, 0x0001, MAKELPARAM(0, 0)},
                                         {WM_LBUTTONUP, 0, MAKELPARAM(0, 0)},
                                         {WM_RBUTTONDOWN, 0x0002, MAKELPARAM(199, 99)},
                                         {WM_RBUTTONUP, 0, MAKELPARAM(199, 99)},
                                         {WM_LBUTTONDOWN, 0x0001, MAKELPARAM(37, 58)},
                                         {WM_LBUTTONUP, 0, MAKELPARAM(37, 58)},
                                         {WM_LBUTTONDBLCLK, 0x0001, MAKELPARAM(37, 58)},
                                         {WM_LBUTTONUP, 0, MAKELPARAM(37, 58)}}));
}

TEST_F(QtBackend, ResizingTheRealWindowSendsTheNewClientSize) {
    HWND hwnd = MakeWindow(RecordingProc, 0, 200, 100);
    qtbackend::Frame* frame = Widget(hwnd);
    const int menu = frame->findChild<QMenuBar*>()->height();
    // The window system resizes the frame; the client area is what is left under the menu.
    Script([=] { frame->resize(300, 250 + menu); });
    RunUntilIdle();
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back(), (Seen{WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 250)}));
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 250);

    // The outer rectangle is the real frame's.
    RECT outer;
    GetWindowRect(hwnd, &outer);
    const QRect real = frame->frameGeometry();
    EXPECT_EQ(outer.left, real.left());
    EXPECT_EQ(outer.top, real.top());
    EXPECT_EQ(outer.right - outer.left, real.width());
    EXPECT_EQ(outer.bottom - outer.top, real.height());
}

TEST_F(QtBackend, CloseArrivesAsWmCloseAndTheDefaultDestroysTheRealWindow) {
    HWND hwnd = MakeWindow(RecordingProc, 0, 200, 100);
    QPointer<QWidget> frame = Widget(hwnd);
    Script([=] { testing_platform::Close(hwnd); });
    RunUntilIdle();
    EXPECT_EQ(g_seen, (std::vector<Seen>{{WM_CLOSE, 0, 0}, {WM_DESTROY, 0, 0}}));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    // Deleted at the next wait, outside every Qt handler.
    Script([] {});
    RunUntilIdle();
    EXPECT_TRUE(frame.isNull());
}

// Into an RGB store as on X11, and into a transparent premultiplied ARGB store as on Wayland,
// where a pixel that is not opaque would let the desktop show through; that store also at an
// offset, as a child widget sits in its window's store, and there nothing else is written. A
// narrow window and one whose rows are long enough to be streamed, aligned or not.
TEST_F(QtBackend, TheClientWidgetShowsTheSurfacePixelForPixelAndOpaque) {
    HWND hwnd = MakeWindow(PatternProc, 0, 23, 17);
    for (const QSize size : {QSize(23, 17), QSize(301, 5)}) {
        SCOPED_TRACE(size.width());
        const int w = size.width(), h = size.height();
        Script([=] { testing_platform::ResizeClient(hwnd, w, h); });
        RunUntilIdle();
        QImage argb(size, QImage::Format_ARGB32_Premultiplied);
        argb.fill(Qt::transparent);
        Widget(hwnd)->client->render(&argb);
        QImage larger(w + 7, h + 5, QImage::Format_ARGB32_Premultiplied);
        larger.fill(Qt::transparent);
        const QPoint offset(4, 3);
        Widget(hwnd)->client->render(&larger, offset);
        const QImage rgb = Widget(hwnd)->client->grab().toImage();
        for (const QImage& shown : {rgb, argb, larger.copy(QRect(offset, size))}) {
            SCOPED_TRACE(shown.format());
            ASSERT_EQ(shown.size(), size);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const COLORREF c = testing_platform::Pixel(hwnd, x, y);
                    ASSERT_EQ(c, PatternColour(x, y));
                    ASSERT_EQ(shown.pixel(x, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c)))
                        << x << ", " << y;
                }
            }
        }
        for (int y = 0; y < larger.height(); ++y) {
            for (int x = 0; x < larger.width(); ++x) {
                if (!QRect(offset, size).contains(x, y)) {
                    ASSERT_EQ(larger.pixel(x, y), 0u) << x << ", " << y;
                }
            }
        }
    }
}

COLORREF g_fill;
LRESULT FillProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(g_fill);
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

// The window's backing store is the surface: the core's pixels are the store's own, opaque,
// after the first paint, after a size change (painted in Qt's paint event) and after a paint
// that the message loop delivers outside one, which draws into the store and shows it; what
// that paint leaves alone keeps its pixels. A store found to have cleared what it paints (as
// Qt's Wayland store does at beginPaint) is given up: the whole client is repainted into the
// core's own buffer, and the present copy fills the store.
TEST_F(QtBackend, TheCoreDrawsIntoTheWindowsOwnStore) {
    g_fill = RGB(10, 20, 30);
    HWND hwnd = MakeWindow(FillProc, CS_HREDRAW | CS_VREDRAW, 23, 17);
    const RECT part{3, 2, 9, 7};
    const auto expect = [&](int w, int h, bool painted, bool lent = true) {
        qtbackend::Frame* frame = Widget(hwnd);
        // Where the store clears what it paints (Wayland), only the pixels hold.
        lent = lent && !frame->client->StoreClears();
        EXPECT_EQ(core::SurfaceIsLent(hwnd), lent);
        const auto* image = static_cast<const QImage*>(frame->backingStore()->paintDevice());
        const QPoint offset = frame->client->mapTo(frame, QPoint(0, 0));
        const core::SurfaceView surface = core::Surface(hwnd);
        ASSERT_EQ(surface.width, w);
        ASSERT_EQ(surface.height, h);
        if (lent) {
            EXPECT_EQ(static_cast<qsizetype>(surface.stride) * 4, image->bytesPerLine());
            EXPECT_EQ(reinterpret_cast<const uchar*>(surface.pixels),
                      image->constBits() + offset.y() * image->bytesPerLine() + offset.x() * 4);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inPart =
                    painted && x >= part.left && x < part.right && y >= part.top && y < part.bottom;
                const COLORREF c = inPart ? RGB(200, 100, 50) : RGB(10, 20, 30);
                ASSERT_EQ(image->pixel(offset + QPoint(x, y)),
                          qRgba(GetRValue(c), GetGValue(c), GetBValue(c), 255))
                    << x << ", " << y;
                ASSERT_EQ(testing_platform::Pixel(hwnd, x, y), c);
            }
    };
    expect(23, 17, false);
    Script([=] { testing_platform::ResizeClient(hwnd, 41, 29); });
    RunUntilIdle();
    expect(41, 29, false);
    {
        // The store that the paint of the size change resized shows the menu bar too.
        qtbackend::Frame* frame = Widget(hwnd);
        const auto* image = static_cast<const QImage*>(frame->backingStore()->paintDevice());
        const QImage menu = frame->menuBar->grab().toImage();
        ASSERT_EQ(menu.size(), QSize(41, frame->MenuHeight()));
        EXPECT_EQ(image->copy(QRect(QPoint(0, 0), menu.size())),
                  menu.convertToFormat(image->format()));
    }
    g_fill = RGB(200, 100, 50);
    Script([=] { InvalidateRect(hwnd, &part, TRUE); });
    RunUntilIdle();
    expect(41, 29, true);
    // A paint event with nothing for the core to paint leaves the store as it is.
    Widget(hwnd)->client->repaint();
    expect(41, 29, true);

    qtbackend::Frame* frame = Widget(hwnd);
    {
        QPainter clear(static_cast<QImage*>(frame->backingStore()->paintDevice()));
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(QRect(frame->client->mapTo(frame, QPoint(0, 0)), QSize(41, 29)),
                       Qt::transparent);
    }
    g_fill = RGB(10, 20, 30); // the whole client is repainted
    frame->client->repaint();
    RunUntilIdle();
    EXPECT_TRUE(frame->client->StoreClears());
    expect(41, 29, false, false);
}

// Only 32-bit pixels with alpha or an unused top byte, one per surface pixel, are written
// straight; any other store gets the present copy.
TEST(QtLending, OnlyStoresTheCoreWritesAreLent) {
    struct Case {
        QImage::Format format;
        qreal ratio;
        QRect client;
        bool lent;
    };
    const Case cases[] = {
        {QImage::Format_RGB32, 1, QRect(0, 20, 40, 20), true},
        {QImage::Format_ARGB32, 1, QRect(0, 20, 40, 20), true},
        {QImage::Format_ARGB32_Premultiplied, 1, QRect(0, 20, 40, 20), true},
        {QImage::Format_RGB16, 1, QRect(0, 20, 40, 20), false},
        {QImage::Format_RGB888, 1, QRect(0, 20, 40, 20), false},
        {QImage::Format_RGBX8888, 1, QRect(0, 20, 40, 20), false},
        {QImage::Format_BGR30, 1, QRect(0, 20, 40, 20), false},
        {QImage::Format_RGB32, 2, QRect(0, 20, 40, 20), false},
        {QImage::Format_RGB32, 1, QRect(0, 21, 40, 20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QImage image(40, 40, c.format);
        image.setDevicePixelRatio(c.ratio);
        EXPECT_EQ(qtbackend::CanLend(image, c.client), c.lent);
    }
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

std::vector<UINT> g_order;
LRESULT OrderedPatternProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT || message == WM_SIZE || message == WM_USER) g_order.push_back(message);
    return PatternProc(hwnd, message, wParam, lParam);
}

// A size change reaches the screen once, already repainted: the paint that the core would
// deliver next runs when Qt is about to show the client area, and only then.
TEST_F(QtBackend, ASizeChangeIsShownOnceAndFinished) {
    struct Case {
        const char* name;
        bool postFirst; // a message waits in the queue: it comes before the paint
        std::vector<UINT> order;
    };
    const Case cases[] = {
        {"nothing queued", false, {WM_SIZE, WM_PAINT}},
        {"a message queued before", true, {WM_SIZE, WM_USER, WM_PAINT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_platform::Reset();
        HWND hwnd = MakeWindow(OrderedPatternProc, CS_HREDRAW | CS_VREDRAW, 23, 17);
        qtbackend::ClientArea* client = Widget(hwnd)->client;
        PaintCounter counter;
        client->installEventFilter(&counter);
        g_order.clear();
        // From inside Qt's event handling, as a person's resize arrives.
        Script([&] {
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    if (c.postFirst) PostMessage(hwnd, WM_USER, 0, 0);
                    testing_platform::ResizeClient(hwnd, 31, 19);
                },
                Qt::QueuedConnection);
        });
        RunUntilIdle();
        client->removeEventFilter(&counter);
        EXPECT_EQ(g_order, c.order);
        if (!c.postFirst) {
            EXPECT_EQ(counter.paints, 1);
            EXPECT_EQ(counter.painted, QRegion(0, 0, 31, 19));
        }
        const QImage shown = client->grab().toImage();
        ASSERT_EQ(shown.size(), QSize(31, 19));
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 31; ++x) {
                const COLORREF p = PatternColour(x, y);
                ASSERT_EQ(shown.pixel(x, y), qRgb(GetRValue(p), GetGValue(p), GetBValue(p)))
                    << x << ", " << y;
            }
    }
}

// ---- Dialogs -------------------------------------------------------------------------------

char g_name[64];
bool g_deleteClose;

BOOL NameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        if (g_deleteClose) DeleteMenu(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND);
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        GetDlgItemText(dialog, kNameField, g_name, sizeof g_name);
        EndDialog(dialog, static_cast<std::int16_t>(wParam));
        return TRUE;
    }
    return FALSE;
}

class QtDialogs : public QtBackend {
protected:
    void SetUp() override {
        QtBackend::SetUp();
        std::memset(g_name, 0, sizeof g_name);
        g_deleteClose = false;
        owner_ = MakeWindow(RecordingProc, 0, 300, 200);
    }
    std::int16_t Run(WORD id) { return DialogBox(1, MAKEINTRESOURCE(id), owner_, NameDlgProc); }
    HWND owner_ = 0;
};

TEST_F(QtDialogs, TextCommittedByAnInputMethodComesBackAsUtf8) {
    Script([] {
        HWND dialog = testing_platform::ActiveDialog();
        auto* edit = qobject_cast<QLineEdit*>(Dialog(dialog)->controls[0]);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->testAttribute(Qt::WA_InputMethodEnabled));
        // Composing shows a preedit, which is not yet text.
        QInputMethodEvent compose(QString::fromUtf8("やまだ"), {});
        QCoreApplication::sendEvent(edit, &compose);
        EXPECT_EQ(testing_platform::ControlText(dialog, kNameField), "");
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("山田太郎"));
        QCoreApplication::sendEvent(edit, &commit);
    });
    Script([] { testing_platform::PressKey(testing_platform::ActiveDialog(), VK_RETURN); });
    EXPECT_EQ(Run(kNameDialog), IDOK);
    EXPECT_STREQ(g_name, "山田太郎");
}

TEST_F(QtDialogs, KeysTextsAndButtonsGoThroughTheDialogManager) {
    Script([] {
        HWND dialog = testing_platform::ActiveDialog();
        DialogWindow* window = Dialog(dialog);
        ASSERT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isModal());
        // The program's text and the dialog manager's focus show in the widgets.
        SetDlgItemText(dialog, kNameField, "既定");
        EXPECT_EQ(qobject_cast<QLineEdit*>(window->controls[0])->text().toStdString(), "既定");
        EXPECT_EQ(testing_platform::FocusedControl(dialog), kNameField);
        // Tab is the dialog manager's: the focus goes to the button, in Qt as well.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(window->controls[0], &tab);
    });
    Script([] {
        HWND dialog = testing_platform::ActiveDialog();
        EXPECT_EQ(testing_platform::FocusedControl(dialog), IDOK);
        EXPECT_EQ(Dialog(dialog)->focusWidget(), Dialog(dialog)->controls[1]);
        testing_platform::TypeText(dialog, kNameField, "ペルモラ");
    });
    Script([] { testing_platform::ClickButton(testing_platform::ActiveDialog(), IDOK); });
    EXPECT_EQ(Run(kNameDialog), IDOK);
    EXPECT_STREQ(g_name, "ペルモラ");
}

TEST_F(QtDialogs, ControlsArePlacedInDialogUnitsOfTheDialogFont) {
    const backend::Metrics& m = backend::GetMetrics();
    const QFontMetrics font(QApplication::font());
    EXPECT_EQ(m.fontAverageWidth, font.averageCharWidth());
    EXPECT_EQ(m.fontHeight, font.height());
    // The record's family, found through fontconfig, gives dialog units of 2 pixels each way.
    if (QFontDatabase::families().contains(QString::fromUtf8(g_programIdentity.dialogFont))) {
        EXPECT_EQ(QApplication::font().family(), QString::fromUtf8(g_programIdentity.dialogFont));
        EXPECT_EQ(m.fontAverageWidth, 8);
        EXPECT_EQ(m.fontHeight, 16);
    }
    const auto across = [&](int units) { return units * m.fontAverageWidth / 4; };
    const auto down = [&](int units) { return units * m.fontHeight / 8; };

    const struct {
        WORD id;
        const DLGTEMPLATE* tmpl;
    } cases[] = {{kNameDialog, &kName}, {kAboutDialog, &kAbout}, {kSizeDialog, &kSize}};
    for (const auto& c : cases) {
        const DLGTEMPLATE* tmpl = c.tmpl;
        SCOPED_TRACE(tmpl->caption);
        Script([=] {
            DialogWindow* window = Dialog(testing_platform::ActiveDialog());
            EXPECT_EQ(window->size(), QSize(across(tmpl->cx), down(tmpl->cy)));
            EXPECT_EQ(window->minimumSize(), window->maximumSize());
            ASSERT_EQ(window->controls.size(), tmpl->count);
            for (WORD i = 0; i < tmpl->count; ++i) {
                const DLGITEMTEMPLATE& item = tmpl->items[i];
                const QRect expected(across(item.x), down(item.y), across(item.cx), down(item.cy));
                EXPECT_EQ(window->controls[i]->geometry(), expected) << "control " << i;
                EXPECT_TRUE(window->controls[i]->isVisible());
            }
            testing_platform::PressKey(testing_platform::ActiveDialog(), VK_ESCAPE);
        });
        EXPECT_EQ(Run(c.id), IDCANCEL);
    }
}

TEST_F(QtDialogs, ControlsShowTheirKindStyleAndText) {
    Script([] {
        DialogWindow* window = Dialog(testing_platform::ActiveDialog());
        auto* ok = qobject_cast<QPushButton*>(window->controls[0]);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        auto* icon = qobject_cast<QLabel*>(window->controls[1]);
        ASSERT_NE(icon, nullptr);
        const QImage image = icon->pixmap().toImage();
        ASSERT_EQ(image.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const COLORREF c = kIconPalette[IconIndex(x, y)];
                ASSERT_EQ(image.pixel(x, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        }
        auto* centred = qobject_cast<QLabel*>(window->controls[2]);
        EXPECT_EQ(centred->text(), QString::fromUtf8("ペルモラ for Windows"));
        EXPECT_TRUE(centred->alignment() & Qt::AlignHCenter);
        auto* right = qobject_cast<QLabel*>(window->controls[4]);
        EXPECT_EQ(right->textFormat(), Qt::PlainText);
        EXPECT_TRUE(right->alignment() & Qt::AlignRight);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("ペルモラについて"));
        testing_platform::PressKey(testing_platform::ActiveDialog(), VK_RETURN);
    });
    EXPECT_EQ(Run(kAboutDialog), IDOK);
}

// Only the template's default push button is drawn as the default one: Qt makes no other
// button the default, neither when the dialog shows nor when Tab brings the focus to it.
TEST_F(QtDialogs, OnlyTheTemplatesDefaultButtonIsTheDefaultAtTheStartAndAfterTab) {
    const auto expectTemplateDefault = [](const char* when) {
        DialogWindow* window = Dialog(testing_platform::ActiveDialog());
        for (WORD i = 0; i < window->tmpl->count; ++i) {
            const auto* button = qobject_cast<QPushButton*>(window->controls[i]);
            if (!button) continue;
            EXPECT_EQ(button->isDefault(),
                      ControlType(window->tmpl->items[i].style) == BS_DEFPUSHBUTTON)
                << when << ", control " << i;
        }
    };
    const struct {
        WORD id;
        std::int16_t tabbedTo; // a push button that is not the default
    } cases[] = {{kNameDialog, IDOK}, {kSizeDialog, IDCANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Script([=] {
            expectTemplateDefault("at the start");
            testing_platform::PressKey(testing_platform::ActiveDialog(), VK_TAB);
        });
        Script([=] {
            HWND dialog = testing_platform::ActiveDialog();
            ASSERT_EQ(testing_platform::FocusedControl(dialog), c.tabbedTo);
            EXPECT_EQ(Dialog(dialog)->focusWidget(),
                      Dialog(dialog)->controls[core::ControlIndex(dialog, c.tabbedTo)]);
            expectTemplateDefault("after Tab");
            testing_platform::PressKey(dialog, VK_ESCAPE);
        });
        EXPECT_EQ(Run(c.id), IDCANCEL);
    }
}

TEST_F(QtDialogs, WithoutScCloseTheFrameHasNoCloseButtonAndCloseDoesNothing) {
    for (bool deleteClose : {false, true}) {
        SCOPED_TRACE(deleteClose);
        g_deleteClose = deleteClose;
        Script([=] {
            HWND dialog = testing_platform::ActiveDialog();
            const Qt::WindowFlags flags = Dialog(dialog)->windowFlags();
            EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), !deleteClose);
            EXPECT_TRUE(Dialog(dialog)->isVisible());
            testing_platform::Close(dialog);
        });
        if (deleteClose) {
            Script([] {
                HWND dialog = testing_platform::ActiveDialog();
                EXPECT_NE(dialog, 0);
                testing_platform::PressKey(dialog, VK_RETURN);
            });
        }
        EXPECT_EQ(Run(kNameDialog), deleteClose ? IDOK : IDCANCEL);
    }
}

// ---- Accessibility -------------------------------------------------------------------------

// The board is named by the program and described by the caption, from the window's creation
// on and after every change of the caption, once the program handles its events again.
TEST_F(QtBackend, TheClientAreaIsNamedByTheProgramAndDescribedByTheCaption) {
    HWND hwnd = MakeWindow(RecordingProc, 0, 200, 100);
    QWidget* client = Widget(hwnd)->client;
    const auto read = [client](QAccessible::Text what) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(client);
        return face ? face->text(what).toStdString() : std::string("(no interface)");
    };
    EXPECT_EQ(read(QAccessible::Name), g_programIdentity.displayName);
    for (const char* caption : {"", "盤 - (3x3) 1手"}) {
        SCOPED_TRACE(caption);
        if (*caption) SetWindowText(hwnd, caption);
        QCoreApplication::processEvents();
        const std::string shown = *caption ? caption : "qt";
        EXPECT_EQ(Widget(hwnd)->windowTitle().toStdString(), shown);
        EXPECT_EQ(read(QAccessible::Description), shown);
    }
}

// The frame's pixels go out in Qt's paint event, or at EndPaint where the core draws into the
// store that Qt lends it; either is "paint" in the order recorded here.
std::vector<std::string>* g_paintOrder = nullptr;
LRESULT PaintRecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = PatternProc(hwnd, message, wParam, lParam);
    if (message == WM_PAINT && g_paintOrder && core::SurfaceIsLent(hwnd))
        g_paintOrder->push_back("paint");
    return result;
}

// A move counts itself in the caption before its cells are painted; the shown frame gets the
// caption after the frame with those cells, so that setting it never delays their pixels. The
// last of several captions set meanwhile is the one shown, and a hidden frame's is set at once.
TEST_F(QtBackend, AShownFramesCaptionFollowsTheFramePaintedAfterIt) {
    HWND hwnd = MakeWindow(PaintRecordingProc, 0, 200, 100);
    qtbackend::Frame* frame = Widget(hwnd);
    std::vector<std::string> order;
    struct Watch : QObject {
        std::vector<std::string>* order;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                order->push_back("paint");
            else if (event->type() == QEvent::WindowTitleChange)
                order->push_back(static_cast<QWidget*>(watched)->windowTitle().toStdString());
            return false;
        }
    } watch;
    watch.order = &order;
    g_paintOrder = &order;
    frame->installEventFilter(&watch);
    frame->client->installEventFilter(&watch);

    SetWindowText(hwnd, "盤 - (3x3) 1手");
    SetWindowText(hwnd, "盤 - (3x3) 2手");
    InvalidateRect(hwnd, nullptr, FALSE);
    SendMessage(hwnd, WM_PAINT, 0, 0);
    EXPECT_EQ(frame->windowTitle().toStdString(), "qt");
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"paint", "盤 - (3x3) 2手"}));

    ShowWindow(hwnd, SW_HIDE);
    SetWindowText(hwnd, "盤 - (3x3) 3手");
    EXPECT_EQ(frame->windowTitle().toStdString(), "盤 - (3x3) 3手");
    g_paintOrder = nullptr;
    frame->removeEventFilter(&watch);
    frame->client->removeEventFilter(&watch);
}

// ---- Help ----------------------------------------------------------------------------------

// The text of the help viewer on the screen; its window carries the title.
QTextBrowser* Viewer() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* viewer = w->findChild<QTextBrowser*>()) return viewer;
    }
    return nullptr;
}

TEST_F(QtBackend, TheHelpViewerShowsTheDocumentOrSaysWhyThereIsNone) {
    WinHelp(0, "pelmora.hlp", HELP_CONTENTS, 0);
    QTextBrowser* viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->window()->windowTitle(), QString::fromUtf8("ペルモラの遊び方 - テスト"));
    EXPECT_TRUE(viewer->toPlainText().contains(QStringLiteral("help text")));

    WinHelp(0, "missing.hlp", HELP_CONTENTS, 0);
    ASSERT_EQ(Viewer(), viewer);
    EXPECT_EQ(viewer->window()->windowTitle(), QString::fromUtf8(g_programIdentity.helpTitle));
    EXPECT_EQ(viewer->toPlainText().toStdString(), testing_platform::Help().message);

    WinHelp(0, "pelmora.hlp", HELP_QUIT, 0);
    EXPECT_EQ(Viewer(), nullptr);
}

// Over the window that asked, and closed by Esc, by Ctrl+W and by its own button; closed, it
// opens again on the next request.
TEST_F(QtBackend, TheHelpViewerOpensOverItsWindowAndClosesFromTheKeyboardOrItsButton) {
    HWND hwnd = MakeWindow(RecordingProc, 0, 300, 200);
    qtbackend::Frame* frame = Widget(hwnd);
    const QRect screen = frame->screen()->availableGeometry();
    frame->move(screen.center() - frame->rect().center());
    const struct {
        const char* way;
        std::function<void(QWidget& viewer)> close;
    } cases[] = {
        {"Esc",
         [](QWidget& viewer) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(viewer.focusWidget(), &key);
         }},
        {"Ctrl+W",
         [](QWidget& viewer) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
             QCoreApplication::sendEvent(viewer.focusWidget(), &key);
         }},
        {"its button",
         [](QWidget& viewer) {
             auto* button = viewer.findChild<QPushButton*>();
             ASSERT_NE(button, nullptr);
             EXPECT_FALSE(button->text().isEmpty());
             button->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        WinHelp(hwnd, "pelmora.hlp", HELP_CONTENTS, 0);
        QTextBrowser* text = Viewer();
        ASSERT_NE(text, nullptr);
        QWidget& viewer = *text->window();
        // Centred to the pixel, or a pixel off where the two sizes differ in parity.
        const QPoint off = viewer.frameGeometry().center() - frame->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 1) << off.x() << ", " << off.y();
        viewer.activateWindow();
        text->setFocus();
        c.close(viewer);
        EXPECT_EQ(Viewer(), nullptr);
        EXPECT_TRUE(frame->isVisible());
    }
    WinHelp(hwnd, "pelmora.hlp", HELP_CONTENTS, 0);
    EXPECT_NE(Viewer(), nullptr);
}

// The text keeps clear of the window's edges, for a document and for a message alike.
TEST_F(QtBackend, TheHelpViewerSetsItsTextWithMargins) {
    for (const char* file : {"pelmora.hlp", "missing.hlp"}) {
        SCOPED_TRACE(file);
        WinHelp(0, file, HELP_CONTENTS, 0);
        QTextBrowser* text = Viewer();
        ASSERT_NE(text, nullptr);
        EXPECT_GE(text->document()->documentMargin(), 12);
    }
}

} // namespace
