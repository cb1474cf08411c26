// The Qt backend at a device pixel ratio of 2: each surface pixel is shown as a whole 2 x 2
// block, and dialog controls keep their places in logical pixels without overlapping.
#include "qt_test_support.h"
#include "qtbackend.h"

#include <QApplication>
#include <QBackingStore>
#include <QScreen>

#include <cstdlib>

namespace {

// Qt reads the factor when the application is made: at the first platform call.
const bool kScaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

using testing_platform::Script;

class Scaled : public PlatformTest {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp keeps gtest from running the test body, so no test here goes
        // on when the variable could not be set or the ratio is not 2.
        ASSERT_TRUE(kScaled);
        PlatformTest::SetUp();
        backend::Init();
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    }
};

TEST_F(Scaled, EachSurfacePixelIsAWholeTwoByTwoBlock) {
    // Odd sides, so neither is a multiple of the scale: 21 x 13 surface pixels must come out as 42
    // x 26 device pixels.
    HWND hwnd = MakeQtWindow(PatternProc, 0, 21, 13);
    const QPixmap grabbed = qtbackend::LookupAs<qtbackend::Frame>(hwnd)->client->grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
    const QImage shown = grabbed.toImage();
    ASSERT_EQ(shown.size(), QSize(42, 26));
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 42; ++x) {
            // Integer division takes both device columns of a block to one surface column: x = 6
            // and x = 7 give 3. The surface is compared with the pattern first, so a painting
            // error is told apart from a scaling error.
            const COLORREF c = testing_platform::Pixel(hwnd, x / 2, y / 2);
            ASSERT_EQ(c, PatternColour(x / 2, y / 2));
            ASSERT_EQ(shown.pixel(x, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c)))
                << "device pixel " << x << ", " << y;
        }
    }
    // Such a store is not lent: the present copy fills the window's own store the same way.
    EXPECT_FALSE(core::SurfaceIsLent(hwnd));
    qtbackend::Frame* frame = qtbackend::LookupAs<qtbackend::Frame>(hwnd);
    const auto* store = static_cast<const QImage*>(frame->backingStore()->paintDevice());
    // mapTo answers in logical pixels while the store is read in device pixels, hence the factor
    // 2: a client area 20 below the frame's top starts at row 40 of the store.
    const QPoint offset = frame->client->mapTo(frame, QPoint(0, 0)) * 2;
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 42; ++x) {
            const COLORREF c = PatternColour(x / 2, y / 2);
            ASSERT_EQ(store->pixel(offset + QPoint(x, y)),
                      qRgb(GetRValue(c), GetGValue(c), GetBValue(c)))
                << "device pixel " << x << ", " << y;
        }
    }
}

// Only IDCANCEL ends the dialog. Other commands are answered as handled and leave it open.
BOOL CancelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && wParam == IDCANCEL) EndDialog(dialog, 0);
    return message == WM_COMMAND;
}

TEST_F(Scaled, DialogControlsStayInsideTheDialogAndApart) {
    HWND owner = MakeQtWindow(PatternProc, 0, 300, 200);
    for (WORD id : {kNameDialog, kAboutDialog, kSizeDialog}) {
        SCOPED_TRACE(id);
        // The step is queued before DialogBox is called, because DialogBox does not return until
        // the dialog has ended.
        Script([] {
            auto* window =
                qtbackend::LookupAs<qtbackend::DialogWindow>(testing_platform::ActiveDialog());
            ASSERT_NE(window, nullptr);
            const QRect client = window->rect();
            EXPECT_EQ(window->grab().size(), client.size() * 2);
            const auto& controls = window->controls;
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const QRect r = controls[i]->geometry();
                EXPECT_FALSE(r.isEmpty()) << "control " << i;
                EXPECT_TRUE(client.contains(r)) << "control " << i;
                // Starting at i + 1 compares each pair once and no control with itself. Rectangles
                // that merely touch do not intersect, so controls may share an edge.
                for (std::size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(r.intersects(controls[j]->geometry())) << i << " and " << j;
            }
            // Esc comes last: it ends the dialog through CancelDlgProc, which lets DialogBox
            // return and the loop go on to the next template.
            testing_platform::PressKey(testing_platform::ActiveDialog(), VK_ESCAPE);
        });
        DialogBox(1, MAKEINTRESOURCE(id), owner, CancelDlgProc);
    }
}

} // namespace
