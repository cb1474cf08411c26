// A lent client surface: the core's pixels move into a buffer the backend lends and back, and
// pixels lost with a buffer are repainted, on the headless backend with buffers of the test's.
#include "core/backend.h"
#include "platform_fixture.h"

#include <cstdint>
#include <vector>

// The program's resources: none.
const RESOURCE g_programResources[] = {{ResourceType::Menu, 1, nullptr}};
const WORD g_programResourceCount = 1;
const PROGRAMIDENTITY g_programIdentity{"surface_test", "surface_test", "help",
                                        nullptr,        "surface_test", "VL Gothic"};

namespace {

COLORREF g_fill;
int g_paints;
LRESULT FillProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    ++g_paints;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(g_fill);
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    return 0;
}

constexpr int kWidth = 12, kHeight = 7, kStride = 16; // a store wider than the client
constexpr std::uint32_t kGarbage = 0x00ABCDEF;

std::uint32_t Opaque(COLORREF c) {
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

class LentSurface : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_fill = RGB(1, 2, 3);
        g_paints = 0;
        hwnd_ = MakeFrame(FillProc, 0, GetStockObject(WHITE_BRUSH), kWidth, kHeight);
        g_paints = 0;
    }
    std::vector<std::uint32_t> Store() const {
        return std::vector<std::uint32_t>(kStride * kHeight, kGarbage);
    }
    // Every client pixel of the buffer, and what the readers see, is c; the store's pixels
    // past the client are untouched.
    void Expect(const std::vector<std::uint32_t>& store, COLORREF c) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kStride; ++x) {
                ASSERT_EQ(store[y * kStride + x], x < kWidth ? Opaque(c) : kGarbage)
                    << x << ", " << y;
                if (x < kWidth) {
                    ASSERT_EQ(testing_platform::Pixel(hwnd_, x, y), c);
                }
            }
        }
    }
    HWND hwnd_ = 0;
};

// Own pixels are copied in once; then paints write the store, readers read it, and nothing
// is repainted while the buffer keeps them, in the same memory or moved (swapped buffers).
TEST_F(LentSurface, OwnPixelsMoveInAndPaintsDrawInPlace) {
    std::vector<std::uint32_t> store = Store();
    core::LendSurface(hwnd_, store.data(), kStride, false);
    EXPECT_TRUE(core::SurfaceIsLent(hwnd_));
    Expect(store, RGB(1, 2, 3));
    g_fill = RGB(90, 80, 70);
    InvalidateRect(hwnd_, nullptr, FALSE);
    RunUntilIdle();
    Expect(store, RGB(90, 80, 70));
    std::vector<std::uint32_t> swapped = store; // the toolkit carried the contents over
    core::LendSurface(hwnd_, swapped.data(), kStride, true);
    RunUntilIdle();
    EXPECT_EQ(g_paints, 1);
    Expect(swapped, RGB(90, 80, 70));
}

// A buffer that does not hold what the surface lent last held, and a buffer taken back that no
// longer holds it, have the whole client repainted, erased; one taken back intact moves its
// pixels back into the core.
TEST_F(LentSurface, LostPixelsAreRepaintedAndIntactOnesComeBack) {
    std::vector<std::uint32_t> store = Store();
    core::LendSurface(hwnd_, store.data(), kStride, false);
    std::vector<std::uint32_t> other = Store();
    g_fill = RGB(40, 50, 60);
    core::LendSurface(hwnd_, other.data(), kStride, false);
    RunUntilIdle();
    EXPECT_EQ(g_paints, 1);
    Expect(other, RGB(40, 50, 60));

    core::ReclaimSurface(hwnd_, true);
    EXPECT_FALSE(core::SurfaceIsLent(hwnd_));
    other.assign(other.size(), kGarbage);
    RunUntilIdle();
    EXPECT_EQ(g_paints, 1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(testing_platform::Pixel(hwnd_, x, y), g_fill);

    core::LendSurface(hwnd_, store.data(), kStride, true);
    g_fill = RGB(7, 8, 9);
    core::ReclaimSurface(hwnd_, false);
    RunUntilIdle();
    EXPECT_EQ(g_paints, 2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(testing_platform::Pixel(hwnd_, x, y), g_fill);
}

// A size change gives the buffer back (its owner resizes it): the kept pixels move into the
// core.
TEST_F(LentSurface, ASizeChangeGivesTheBufferBack) {
    std::vector<std::uint32_t> store = Store();
    core::LendSurface(hwnd_, store.data(), kStride, false);
    testing_platform::ResizeClient(hwnd_, kWidth - 2, kHeight - 1);
    EXPECT_FALSE(core::SurfaceIsLent(hwnd_));
    EXPECT_EQ(testing_platform::Pixel(hwnd_, 0, 0), RGB(1, 2, 3));
}

} // namespace
