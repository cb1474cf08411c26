// Painting and drawing, read back as pixels: FillRect's and LineTo's pixel rules, clipping to
// the update rectangle, how invalidation grows and erases, size changes, drawing objects that
// a paint leaves behind, and a small window whose pictures are compared whole.
#include "platform_fixture.h"

#include <functional>
#include <string>
#include <vector>

// C++ has no arrays of length zero, so the table holds one placeholder entry and the count of 0
// says that none of it is to be used.
const RESOURCE g_programResources[] = {{ResourceType::Menu, 1, nullptr}};
const WORD g_programResourceCount = 0;
const PROGRAMIDENTITY g_programIdentity{"platform_test", "platform_test", "help",
                                        nullptr,         "platform_test", "VL Gothic"};

namespace {

using testing_platform::Pixel;
using testing_platform::Script;

constexpr COLORREF kOlive = RGB(128, 128, 0);
constexpr COLORREF kMarker = RGB(200, 10, 30);
constexpr COLORREF kInk = RGB(0, 0, 255);

// What the current test draws in WM_PAINT, and every paint's record.
std::function<void(HDC, const PAINTSTRUCT&)> g_draw;
// DrawingProc adds one copy for each WM_PAINT. Tests clear it just before the step they look at,
// then take its size as the number of paints and rcPaint as the area of each. The hdc in a copy is
// not valid after EndPaint.
std::vector<PAINTSTRUCT> g_paints;

// BeginPaint comes before anything else because it supplies the device context, does any pending
// erase and marks the area as valid; without it the same WM_PAINT would come again. With g_draw
// empty the paint still runs, so the erase alone changes pixels.
LRESULT DrawingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        g_paints.push_back(ps);
        if (g_draw) g_draw(ps.hdc, ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Makes and deletes its own brush on each call. The brush is never selected into the device
// context, so nothing holds it when it is deleted and the count of live objects ends where it
// began.
void Fill(HDC dc, RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Recognises the {0,0,0,0} that the invalidation cases use to stand for a null pointer. Other
// empty rectangles, such as {3,3,3,9}, do not match and are passed on as they are.
bool IsNull(const RECT& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The client area as text, one character per pixel from the legend, '?' for other colours.
std::vector<std::string> Picture(HWND hwnd, int width, int height,
                                 const std::vector<std::pair<char, COLORREF>>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // A colour outside the legend stays '?', which no expected picture contains, so a
            // stray colour fails the comparison instead of passing as a neighbour.
            char c = '?';
            // The search does not stop at a match: if two entries had the same colour, the later
            // symbol would win. Keep the colours of a legend distinct.
            for (const auto& [symbol, colour] : legend)
                if (Pixel(hwnd, x, y) == colour) c = symbol;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// Fixture for the pixel tests. Frame makes a window whose paints run g_draw, and PaintWhole puts a
// known picture into it. The olive background and the marker differ, so a test can tell an erased
// pixel from one left alone.
class Paint : public PlatformTest {
protected:
    static constexpr int kWidth = 10, kHeight = 8;
    HBRUSH background = 0;

    void SetUp() override {
        // The base fixture is set up first, and the brush is made after it. Frame hands that brush
        // to the window as its background, so it must exist before the first call of Frame.
        PlatformTest::SetUp();
        g_draw = nullptr;
        g_paints.clear();
        background = CreateSolidBrush(kOlive);
    }
    void TearDown() override {
        // Tests store closures that hold references to their local variables, and those are gone
        // by now. Emptying g_draw before the base class tears down keeps a late paint from calling
        // into them.
        g_draw = nullptr;
        PlatformTest::TearDown();
    }
    HWND Frame(UINT style = 0, int width = kWidth, int height = kHeight) {
        HWND hwnd = MakeFrame(DrawingProc, style, background, width, height);
        // Drops the paints recorded while the frame was being made, so the counts that follow
        // start with the test's own invalidations.
        g_paints.clear();
        return hwnd;
    }
    // Paints once with `draw` over the whole client area, after filling it with the marker.
    void PaintWhole(HWND hwnd, std::function<void(HDC)> draw) {
        // The closure takes its own copy of draw. The 100 x 100 fill is larger than the 10 x 8
        // client area on purpose of coverage: clipping cuts it down, and the marker reaches every
        // pixel before draw runs.
        g_draw = [draw](HDC dc, const PAINTSTRUCT&) {
            Fill(dc, RECT{0, 0, 100, 100}, kMarker);
            draw(dc);
        };
        // No erase is asked for because the marker covers everything anyway. RunUntilIdle must
        // finish the paint before g_draw is emptied, or the paint would draw nothing.
        InvalidateRect(hwnd, nullptr, FALSE);
        RunUntilIdle();
        g_draw = nullptr;
    }
};

// All cases share one window. That works because PaintWhole lays the marker down again before each
// drawing, so nothing of the previous case shows through.
TEST_F(Paint, FillRectAndLineToFollowThePixelRules) {
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        std::vector<std::string> expected; // '#' ink, '.' the marker underneath
    };
    auto line = [](int x0, int y0, int x1, int y1) {
        // The coordinates are captured by value: they are parameters of the outer lambda and are
        // gone when the returned closure runs. The old pen is selected back before the delete,
        // since the core refuses to delete a pen that is still selected.
        return [=](HDC dc) {
            HPEN pen = CreatePen(PS_SOLID, 1, kInk);
            HGDIOBJ old = SelectObject(dc, pen);
            MoveTo(dc, static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0));
            LineTo(dc, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
            SelectObject(dc, old);
            DeleteObject(pen);
        };
    };
    auto rect = [](int l, int t, int r, int b) {
        return [=](HDC dc) {
            // The casts are needed where the fields of RECT are narrower than int, because braces
            // do not accept an implicit narrowing.
            Fill(dc,
                 RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t),
                      static_cast<std::int16_t>(r), static_cast<std::int16_t>(b)},
                 kInk);
        };
    };
    // The shallow slope shows the rounding. From (0,6) to (9,3) the line rises one row in three
    // columns, so y = 6 - x/3: column 1 gives 5.67 and stays on row 6, column 2 gives 5.33 and
    // goes to row 5, column 8 gives 3.33 and goes to row 3. Column 9 is the end and is left out.
    const Case cases[] = {
        {"fill covers left..right-1, top..bottom-1",
         rect(2, 3, 5, 5),
         {"..........", "..........", "..........", "..###.....", "..###.....", "..........",
          "..........", ".........."}},
        {"fill of an empty rectangle",
         rect(4, 2, 4, 6),
         {"..........", "..........", "..........", "..........", "..........", "..........",
          "..........", ".........."}},
        {"fill of a turned-round rectangle",
         rect(6, 6, 2, 2),
         {"..........", "..........", "..........", "..........", "..........", "..........",
          "..........", ".........."}},
        {"fill beyond the client area",
         rect(-3, 6, 20, 20),
         {"..........", "..........", "..........", "..........", "..........", "..........",
          "##########", "##########"}},
        {"line to the right leaves out its end",
         line(2, 1, 7, 1),
         {"..........", "..#####...", "..........", "..........", "..........", "..........",
          "..........", ".........."}},
        {"line to the left leaves out its end",
         line(7, 1, 2, 1),
         {"..........", "...#####..", "..........", "..........", "..........", "..........",
          "..........", ".........."}},
        {"line down",
         line(3, 1, 3, 5),
         {"..........", "...#......", "...#......", "...#......", "...#......", "..........",
          "..........", ".........."}},
        {"line up",
         line(3, 5, 3, 1),
         {"..........", "..........", "...#......", "...#......", "...#......", "...#......",
          "..........", ".........."}},
        {"diagonal",
         line(0, 0, 4, 4),
         {"#.........", ".#........", "..#.......", "...#......", "..........", "..........",
          "..........", ".........."}},
        {"shallow slope",
         line(0, 6, 9, 3),
         {"..........", "..........", "..........", "........#.", ".....###..", "..###.....",
          "##........", ".........."}},
        {"a line of no length",
         line(5, 5, 5, 5),
         {"..........", "..........", "..........", "..........", "..........", "..........",
          "..........", ".........."}},
        {"a line clipped at the edges",
         line(-4, 2, 30, 2),
         {"..........", "..........", "##########", "..........", "..........", "..........",
          "..........", ".........."}},
    };
    HWND hwnd = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintWhole(hwnd, c.draw);
        // The name is turned into a std::string so that the text is compared and not the pointers.
        // KnownDifference is asked for this one case alone, and where it applies the picture is
        // not compared.
        if (c.name == std::string("fill of a turned-round rectangle") &&
            KnownDifference(kOnWin32, "real FillRect fills a turned-round rectangle as the one "
                                      "with its corners put in order; the game never passes one"))
            continue;
        EXPECT_EQ(Picture(hwnd, kWidth, kHeight, {{'#', kInk}, {'.', kMarker}}), c.expected);
    }
}

TEST_F(Paint, LineToMovesTheCurrentPositionAndMoveToReturnsTheOldOne) {
    HWND hwnd = Frame();
    DWORD before = 0, afterLines = 0;
    PaintWhole(hwnd, [&](HDC dc) {
        before = MoveTo(dc, 1, 1);
        // This line draws columns 1 to 4 and leaves out (5,1). The corner is still inked because
        // the next line starts there: it draws (5,1), (5,2) and (5,3) and leaves the position at
        // (5,4).
        LineTo(dc, 5, 1);
        LineTo(dc, 5, 4);
        // MoveTo is called here for its answer, the position the lines left behind, with x in the
        // low word and y in the high word.
        afterLines = MoveTo(dc, 0, 0);
    });
    EXPECT_EQ(before, 0u); // a fresh device context starts at (0, 0)
    EXPECT_EQ(LOWORD(afterLines), 5);
    EXPECT_EQ(HIWORD(afterLines), 4);
    // A fresh device context draws with the stock black pen.
    EXPECT_EQ(Picture(hwnd, kWidth, kHeight, {{'#', RGB(0, 0, 0)}, {'.', kMarker}}),
              (std::vector<std::string>{"..........", ".#####....", ".....#....", ".....#....",
                                        "..........", "..........", "..........", ".........."}));
}

TEST_F(Paint, DrawingIsClippedToTheUpdateRectangle) {
    HWND hwnd = Frame();
    // Gives the window a full marker picture and leaves nothing invalid, so that the next paint
    // has the small rectangle alone as its update area. This is also the first of the two paints
    // counted below.
    PaintWhole(hwnd, [](HDC) {});
    g_draw = [](HDC dc, const PAINTSTRUCT&) {
        Fill(dc, RECT{0, 0, 100, 100}, kInk);
        // Row 0 lies wholly above the update rectangle, which starts at row 1, so this line must
        // leave no pixel at all.
        MoveTo(dc, 0, 0);
        LineTo(dc, 10, 0);
    };
    // Right and bottom are exclusive: the ink may reach columns 2 to 5 of rows 1 to 3.
    RECT part{2, 1, 6, 4};
    InvalidateRect(hwnd, &part, FALSE);
    RunUntilIdle();
    ASSERT_EQ(g_paints.size(), 2u);
    EXPECT_TRUE(SameRect(g_paints[1].rcPaint, part));
    EXPECT_EQ(Picture(hwnd, kWidth, kHeight, {{'#', kInk}, {'.', kMarker}}),
              (std::vector<std::string>{"..........", "..####....", "..####....", "..####....",
                                        "..........", "..........", "..........", ".........."}));
}

// Drawing calls, and what each leaves, worked out one pixel at a time.
struct DrawCall {
    // A Read uses left and top as the pixel to look at and ignores the other values. It changes
    // nothing in the picture.
    enum Kind { Rect, Line, Read } kind;
    int left, top, right, bottom; // Rect: the rectangle; Line: from (left, top) to (right, bottom)
    COLORREF colour;
};

// `before` is the picture they are drawn over, width * height pixels.
std::vector<COLORREF> DrawnByHand(int width, int height, const std::vector<DrawCall>& calls,
                                  std::vector<COLORREF> before) {
    // Plays the calls in order on a plain array, so a later call overwrites an earlier one. The
    // result serves as the expected picture, independent of how the backend groups or delays its
    // drawing.
    std::vector<COLORREF> pixels = std::move(before);
    auto put = [&](int x, int y, COLORREF c) {
        // Pixels outside the picture are dropped, as clipping would do. The index is row by row, y
        // * width + x, so without the test an x of -1 would land at the end of the row above.
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = c;
    };
    for (const DrawCall& c : calls) {
        if (c.kind == DrawCall::Rect) {
            // Both ends are half-open, so an empty or turned-round rectangle runs no step and
            // leaves nothing.
            for (int y = c.top; y < c.bottom; ++y)
                for (int x = c.left; x < c.right; ++x) put(x, y, c.colour);
        } else if (c.kind == DrawCall::Line) {
            // Level, upright or at 45 degrees: one step per pixel, the end left out.
            const int dx = (c.right > c.left) - (c.right < c.left);
            // dx and dy are -1, 0 or 1 and stay fixed for the whole line. The loop ends only on
            // meeting the end point exactly, so a slanted line must span as many columns as rows:
            // from (0,0) to (4,2) it would step past the end and not stop.
            const int dy = (c.bottom > c.top) - (c.bottom < c.top);
            for (int x = c.left, y = c.top; x != c.right || y != c.bottom; x += dx, y += dy)
                put(x, y, c.colour);
        }
    }
    return pixels;
}

// Scenes of many drawings on a few rows at once, as a board's cells are drawn: each pixel ends
// as the last drawing over it left it, also where drawings overlap, leave gaps between them or
// are read back before the paint ends. Each scene is painted over an earlier picture whose
// rows each have a colour of their own, once erased and once not: a gap shows the erase or
// that row's own earlier pixel, never a pixel of another row.
TEST_F(Paint, ManyDrawingsEndAsIfEachWereWrittenAtOnce) {
    constexpr int kW = 64, kH = 48;
    const COLORREF dark = RGB(0, 0, 0), light = RGB(0, 255, 0), fill = RGB(0, 128, 0);
    // Draws a grid of raised cells with five calls for each cell. For side 6 at (2,1) the fill
    // covers columns 2 to 7 and rows 1 to 6, and the edges go over it; the corners (7,1) and (2,6)
    // keep the fill colour. With side 1 the edges spill onto neighbours: one dark pixel lands
    // below the cell and one light pixel to its left.
    auto cells = [&](int side, int gap) {
        std::vector<DrawCall> calls;
        for (int top = 1; top + side <= kH; top += side + gap)
            for (int left = 2; left + side <= kW; left += side + gap) {
                const int right = left + side, bottom = top + side;
                calls.push_back({DrawCall::Rect, left, top, right, bottom, fill});
                calls.push_back({DrawCall::Line, right - 1, top + 1, right - 1, bottom - 1, dark});
                calls.push_back({DrawCall::Line, right - 1, bottom - 1, left, bottom - 1, dark});
                calls.push_back({DrawCall::Line, right - 2, top, left, top, light});
                calls.push_back({DrawCall::Line, left, top, left, bottom - 1, light});
            }
        return calls;
    };
    // The fixed seed gives the same scene on every run, so a failure can be repeated. The variant
    // with reads draws its kinds from five numbers instead of four, so it is a different scene and
    // not the same drawings with reads added.
    auto scattered = [&](bool withReads) {
        std::vector<DrawCall> calls;
        unsigned seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            // Takes the upper bits of the seed, because the low bits of such a generator repeat
            // after a short period.
            return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
        };
        for (int i = 0; i < 300; ++i) {
            // x runs from -4 to 67 and y from -4 to 51 in a 64 x 48 window, so drawings also start
            // beyond each edge and have to be clipped.
            const int x = next(kW + 8) - 4, y = next(kH + 8) - 4;
            // The blue part is fixed at 7, while the background has 0 and the striped rows have
            // 60. No scattered drawing can therefore be mistaken for a pixel that was left alone.
            const COLORREF c = RGB(next(256), next(256), 7);
            switch (next(withReads ? 5 : 4)) {
            case 0:
            // Width is 0 to 19 and height 0 to 11, so some rectangles are empty. The lines below
            // run from 15 pixels one way to 14 the other, and a length of 0 must draw nothing.
            case 1: calls.push_back({DrawCall::Rect, x, y, x + next(20), y + next(12), c}); break;
            case 2: calls.push_back({DrawCall::Line, x, y, x + next(30) - 15, y, c}); break;
            case 3: calls.push_back({DrawCall::Line, x, y, x, y + next(30) - 15, c}); break;
            default: calls.push_back({DrawCall::Read, x, y, 0, 0, 0}); break;
            }
        }
        return calls;
    };
    // Every run length a row can be written in, 1 to 40 pixels, each rectangle reaching over
    // the rows of the next so that they make one group.
    std::vector<DrawCall> widths;
    for (int w = 1; w <= 40; ++w) {
        const int left = 2 + w % 7, top = w;
        // For w = 40 this is left 7, right 47, rows 40 and 41, which still fits the 64 x 48
        // window. The red part reaches 6 * 40 = 240 and so stays within a byte; a longer range of
        // widths would need another factor.
        widths.push_back({DrawCall::Rect, left, top, left + w, top + 2 + w % 5, RGB(6 * w, 0, 9)});
    }
    std::vector<DrawCall> slanted = cells(7, 0);
    // With side 7 a row holds eight cells, and 8 * 5 = 40 calls, so the diagonal goes in right
    // after the first row of cells. It lies over that row, and the later rows are drawn over it.
    // The second diagonal, added at the end, lies over all cells.
    slanted.insert(slanted.begin() + 40, {DrawCall::Line, 0, 0, 40, 40, kInk});
    slanted.push_back({DrawCall::Line, 50, 2, 10, 42, kInk});
    slanted.push_back({DrawCall::Rect, 20, 20, 30, 30, light});
    // Cells taller than a few hundred rows, with a one-pixel gap between two of them that a line
    // fills on part of its height, and one overlapping both and reaching further down; and a
    // tall rectangle crossed by more short lines than a group is sorted into rows for.
    constexpr int kTallW = 48, kTallH = 1100;
    // The order matters here: the last rectangle covers columns 10 to 39 from row 700 down, and so
    // hides the lower 200 rows of the line in column 22, which runs from row 500 to 899.
    const std::vector<DrawCall> tall = {
        {DrawCall::Rect, 2, 3, 22, 1003, fill},    {DrawCall::Rect, 23, 3, 45, 1003, light},
        {DrawCall::Line, 22, 500, 22, 900, dark},  {DrawCall::Line, 44, 3, 2, 3, dark},
        {DrawCall::Rect, 10, 700, 40, 1090, kInk},
    };
    // The 40 lines are 27 pixels long and 25 rows apart, the last on row 985. From i = 19 on they
    // run past the right edge of the 48-pixel window and are clipped there.
    std::vector<DrawCall> crossed = {{DrawCall::Rect, 1, 1, 47, 1050, fill}};
    for (int i = 0; i < 40; ++i)
        crossed.push_back({DrawCall::Line, 3 + i, 10 + 25 * i, 30 + i, 10 + 25 * i, dark});
    struct Case {
        const char* name;
        std::vector<DrawCall> calls;
        int width = kW, height = kH;
    };
    const Case cases[] = {
        {"cells that tile their rows", cells(6, 0)},
        {"cells with a pixel between them", cells(5, 1)},
        {"cells of one pixel", cells(1, 0)},
        {"runs of every length", widths},
        {"rectangles and lines anywhere, overlapping", scattered(false)},
        {"the same with pixels read back in between", scattered(true)},
        {"cells crossed by slanted lines", slanted},
        {"tall cells", tall, kTallW, kTallH},
        {"a tall rectangle crossed by many lines", crossed, kTallW, kTallH},
    };
    for (const Case& c : cases)
        for (const bool erased : {true, false}) {
            const int w = c.width, h = c.height;
            std::vector<DrawCall> earlier;
            // The red part goes from 40 to 236 in steps of 4 and starts again after 50 rows. In
            // the scenes of 48 rows each row has its own colour; in the tall ones neighbouring
            // rows still differ.
            for (int y = 0; y < h; ++y)
                earlier.push_back({DrawCall::Rect, 0, y, w, y + 1, RGB(40 + y % 50 * 4, 200, 60)});
            const std::vector<COLORREF> olive(static_cast<std::size_t>(w) * h, kOlive);
            const std::vector<COLORREF> striped = DrawnByHand(w, h, earlier, olive);
            SCOPED_TRACE(std::string(c.name) + (erased ? ", erased" : ", not erased"));
            // Each pass starts from a reset platform, with a brush and a window of its own. The
            // brush has to be made before Frame, which reads the member.
            testing_platform::Reset();
            background = CreateSolidBrush(kOlive);
            HWND hwnd = Frame(0, w, h);
            g_draw = [&](HDC dc, const PAINTSTRUCT&) {
                for (const DrawCall& call : earlier)
                    Fill(dc,
                         RECT{static_cast<std::int16_t>(call.left),
                              static_cast<std::int16_t>(call.top),
                              static_cast<std::int16_t>(call.right),
                              static_cast<std::int16_t>(call.bottom)},
                         call.colour);
            };
            InvalidateRect(hwnd, nullptr, FALSE);
            RunUntilIdle();
            // The starting picture depends on the erase: BeginPaint turns the whole client area
            // olive when it was asked for, and otherwise the stripes of the first paint are still
            // there.
            const std::vector<COLORREF>& before = erased ? olive : striped;
            const std::vector<COLORREF> expected = DrawnByHand(w, h, c.calls, before);
            // The calls made so far in this paint. A read replays them with DrawnByHand to learn
            // what the window should show at that moment; earlier reads in the list have no effect
            // there.
            std::vector<DrawCall> done;
            bool readsMatched = true;
            // Erased or not, never filled first: the background is no drawing, and the scene's own
            // drawings are then all that the paint keeps.
            g_draw = [&](HDC dc, const PAINTSTRUCT&) {
                for (const DrawCall& call : c.calls) {
                    if (call.kind == DrawCall::Rect) {
                        Fill(dc,
                             RECT{static_cast<std::int16_t>(call.left),
                                  static_cast<std::int16_t>(call.top),
                                  static_cast<std::int16_t>(call.right),
                                  static_cast<std::int16_t>(call.bottom)},
                             call.colour);
                    } else if (call.kind == DrawCall::Line) {
                        HPEN pen = CreatePen(PS_SOLID, 1, call.colour);
                        HGDIOBJ previous = SelectObject(dc, pen);
                        MoveTo(dc, static_cast<std::int16_t>(call.left),
                               static_cast<std::int16_t>(call.top));
                        LineTo(dc, static_cast<std::int16_t>(call.right),
                               static_cast<std::int16_t>(call.bottom));
                        // SelectObject answers with the object it replaces, which is this line's
                        // pen. One statement thus puts the previous pen back and deletes the pen
                        // once it is no longer selected.
                        DeleteObject(SelectObject(dc, previous));
                    } else if (call.left >= 0 && call.top >= 0 && call.left < w && call.top < h) {
                        // Reached only for points inside the window, since the expected picture
                        // has no entry for the others.
                        const std::vector<COLORREF> sofar = DrawnByHand(w, h, done, before);
                        if (Pixel(hwnd, call.left, call.top) != sofar[call.top * w + call.left])
                            readsMatched = false;
                    }
                    done.push_back(call);
                }
            };
            InvalidateRect(hwnd, nullptr, erased ? TRUE : FALSE);
            RunUntilIdle();
            // The closure refers to variables of this pass of the loop, so it must be gone before
            // they are.
            g_draw = nullptr;
            // KnownDifference is reached only after a read that did not match, because of the
            // short circuit.
            EXPECT_TRUE(readsMatched ||
                        KnownDifference(kOnWin32, "the Windows layer paints into a picture off the "
                                                  "screen, so the window shows a paint's pixels "
                                                  "only once EndPaint copies them"));
            // The count goes up for a pixel that differs and for no other. The first five are
            // reported by position and the rest only counted, so a badly broken scene does not
            // flood the log.
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (Pixel(hwnd, x, y) != expected[y * w + x] && wrong++ < 5)
                        ADD_FAILURE() << "pixel " << x << "," << y;
            EXPECT_EQ(wrong, 0);
        }
}

TEST_F(Paint, InvalidationGrowsOneBoundingRectangleInsideTheClientArea) {
    struct Case {
        const char* name;
        std::vector<RECT> invalid; // {0,0,0,0} stands for the whole client area (null)
        bool painted;
        RECT expected;
    };
    // Clipping comes into the bounding rectangle: {-5,-5,2,2} counts as {0,0,2,2} and {8,6,40,40}
    // as {8,6,10,8}, together {0,0,10,8}. In the last case {-9,0,0,8} ends at column 0 without
    // including it, so it touches nothing.
    const Case cases[] = {
        {"one rectangle", {{1, 1, 3, 3}}, true, {1, 1, 3, 3}},
        {"two grow to their bounding rectangle", {{1, 1, 3, 3}, {5, 4, 8, 6}}, true, {1, 1, 8, 6}},
        {"one inside another", {{1, 1, 8, 6}, {2, 2, 3, 3}}, true, {1, 1, 8, 6}},
        {"clipped to the client area", {{-5, -5, 2, 2}, {8, 6, 40, 40}}, true, {0, 0, 10, 8}},
        {"null: the whole client area", {{0, 0, 0, 0}}, true, {0, 0, 10, 8}},
        {"empty: nothing", {{3, 3, 3, 9}}, false, {}},
        {"outside: nothing", {{20, 20, 30, 30}, {-9, 0, 0, 8}}, false, {}},
    };
    HWND hwnd = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_paints.clear();
        for (const RECT& r : c.invalid) InvalidateRect(hwnd, IsNull(r) ? nullptr : &r, FALSE);
        RunUntilIdle();
        // An ASSERT, because the next check reads g_paints[0] and must not run on an empty list.
        ASSERT_EQ(g_paints.size(), c.painted ? 1u : 0u); // and nothing invalid is left after it
        if (c.painted) {
            EXPECT_TRUE(SameRect(g_paints[0].rcPaint, c.expected));
        }
    }
}

TEST_F(Paint, BeginPaintErasesTheUpdateRectangleOnlyWhenAnEraseWasAsked) {
    struct Case {
        const char* name;
        std::vector<std::pair<RECT, BOOL>> invalid;
        std::vector<std::string> expected; // 'o' background, '.' the marker left as it was
    };
    // In the third case the two rectangles join to {1,1,7,5}, so columns 1 to 6 of rows 1 to 4 are
    // erased, although only the single pixel at (1,1) was invalidated with an erase.
    const Case cases[] = {
        {"no erase",
         {{{1, 1, 4, 3}, FALSE}},
         {"..........", "..........", "..........", "..........", "..........", "..........",
          "..........", ".........."}},
        {"erase",
         {{{1, 1, 4, 3}, TRUE}},
         {"..........", ".ooo......", ".ooo......", "..........", "..........", "..........",
          "..........", ".........."}},
        {"an erase is kept for the whole bounding rectangle",
         {{{1, 1, 2, 2}, TRUE}, {{5, 3, 7, 5}, FALSE}},
         {"..........", ".oooooo...", ".oooooo...", ".oooooo...", ".oooooo...", "..........",
          "..........", ".........."}},
    };
    HWND hwnd = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintWhole(hwnd, [](HDC) {});
        g_paints.clear();
        // The rectangles are all invalidated before the loop runs again, so they gather into one
        // update area and one paint, which the count below checks.
        for (const auto& [r, erase] : c.invalid) InvalidateRect(hwnd, &r, erase);
        RunUntilIdle();
        EXPECT_EQ(g_paints.size(), 1u);
        if (c.invalid.size() > 1 &&
            KnownDifference(kOnWin32, "Windows keeps the update region itself and erases only "
                                      "what was invalidated with an erase; the core keeps one "
                                      "bounding rectangle and erases all of it"))
            continue;
        EXPECT_EQ(Picture(hwnd, kWidth, kHeight, {{'o', kOlive}, {'.', kMarker}}), c.expected);
    }
}

TEST_F(Paint, ASizeChangeUnderHorizontalAndVerticalRedrawRepaintsEverythingErased) {
    struct Case {
        const char* name;
        UINT style;
        int width, height;
        bool painted;
        RECT expected;
        bool invalidBefore = false; // the whole client area invalid, unpainted, at the change
    };
    const Case cases[] = {
        {"redraw, wider", CS_HREDRAW | CS_VREDRAW, 14, 8, true, {0, 0, 14, 8}},
        {"redraw, lower", CS_HREDRAW | CS_VREDRAW, 10, 5, true, {0, 0, 10, 5}},
        {"redraw, narrower and taller", CS_HREDRAW | CS_VREDRAW, 6, 12, true, {0, 0, 6, 12}},
        {"no redraw, wider: only what was uncovered", 0, 14, 8, true, {10, 0, 14, 8}},
        {"no redraw, smaller: nothing", 0, 6, 5, false, {}},
        {"no redraw, smaller while invalid: cut to the new size",
         0,
         6,
         5,
         true,
         {0, 0, 6, 5},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_platform::Reset();
        g_paints.clear();
        background = CreateSolidBrush(kOlive);
        HWND hwnd = Frame(c.style);
        PaintWhole(hwnd, [](HDC) {});
        g_paints.clear();
        // The invalidation and the resize stand in one script, so that the area is still unpainted
        // when the size changes.
        Script([&] {
            if (c.invalidBefore) InvalidateRect(hwnd, nullptr, TRUE);
            testing_platform::ResizeClient(hwnd, c.width, c.height);
        });
        RunUntilIdle();
        RECT client;
        GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);
        ASSERT_EQ(g_paints.size(), c.painted ? 1u : 0u);
        // Without a paint there is no record to compare, and the pixels are not looked at either.
        if (!c.painted) continue;
        EXPECT_TRUE(SameRect(g_paints[0].rcPaint, c.expected));
        // Erased where repainted; the pixels that still fit are kept elsewhere.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // In the wider case without redraw, columns 0 to 9 must still show the marker and
                // 10 to 13 the background. g_draw is empty during this paint, so olive can only
                // come from the erase.
                bool inside = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                              y < c.expected.bottom;
                ASSERT_EQ(Pixel(hwnd, x, y), inside ? kOlive : kMarker) << x << "," << y;
            }
    }
}

TEST_F(Paint, APaintThatDeletesWhatItMakesLeavesNoDrawingObjectBehind) {
    HWND hwnd = Frame();
    int before = testing_platform::LiveDrawingObjects();
    HGDIOBJ firstPen = 0, restored = 0;
    // Both start as the opposite of what is expected, so the checks would fail if the paint never
    // ran.
    BOOL deleteSelected = TRUE, deleteStock = FALSE;
    PaintWhole(hwnd, [&](HDC dc) {
        Fill(dc, RECT{0, 0, 5, 5}, kInk);
        HPEN pen = CreatePen(PS_SOLID, 1, kInk);
        // Fill has already deleted its brush, so the pen is the one object more than before.
        EXPECT_EQ(testing_platform::LiveDrawingObjects(), before + 1);
        firstPen = SelectObject(dc, pen);
        MoveTo(dc, 0, 6);
        LineTo(dc, 9, 6);
        deleteSelected = DeleteObject(pen); // still selected: refused
        MoveTo(dc, 0, 7);                   // and it still draws while selected
        LineTo(dc, 9, 7);
        restored = SelectObject(dc, firstPen);
        // The pen is no longer selected, so this second delete takes effect. Without it the count
        // at the end would stay one too high.
        DeleteObject(pen);
        deleteStock = DeleteObject(GetStockObject(BLACK_PEN));
    });
    EXPECT_EQ(firstPen, GetStockObject(BLACK_PEN));
    EXPECT_NE(restored, 0);
    if (!KnownDifference(kOnWin32, "real DeleteObject of a pen still selected answers TRUE and "
                                   "deletes it once it is deselected; the core refuses it")) {
        EXPECT_EQ(deleteSelected, FALSE);
    }
    EXPECT_EQ(deleteStock, TRUE);
    // Row 7 was drawn after the delete that the core refuses, which shows that the pen still
    // worked. The line ends at column 9 and leaves it out, hence nine pixels.
    for (int x = 0; x < 9; ++x) EXPECT_EQ(Pixel(hwnd, x, 7), kInk) << x;
    EXPECT_EQ(testing_platform::LiveDrawingObjects(), before);
    // The count sees a brush that a paint forgets.
    PaintWhole(hwnd, [](HDC) { CreateSolidBrush(kInk); });
    EXPECT_EQ(testing_platform::LiveDrawingObjects(), before + 1);
}

TEST(IntersectRectTest, AnswersWhetherTwoRectanglesOverlap) {
    struct Case {
        RECT a, b;
        BOOL overlap;
        RECT result;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}}, // edges only touch
        {{0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, {0, 0, 0, 0}},
        {{-5, -5, 1, 1}, {0, 0, 3, 3}, TRUE, {0, 0, 1, 1}},
        {{3, 3, 3, 9}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}}, // an empty rectangle
    };
    for (const Case& c : cases) {
        // Starts with values that no case expects, so a call that leaves the result untouched
        // fails, also where the answer is FALSE and the result must be all zeros.
        RECT r{9, 9, 9, 9};
        EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.overlap);
        EXPECT_TRUE(SameRect(r, c.result));
    }
}

// A window like the game's: two raised cells drawn as light, fill and black edges; a press
// on the right cell shows it pressed, and only that cell is drawn again.
bool g_rightPressed = false;

// Fills the whole cell and then draws its edges over the fill. Pressed, the right cell {8,1,14,7}
// gets a black top row, columns 13 to 9, and a black left column, rows 1 to 6. Raised, it gets
// black on the right and bottom and the light colour on the top and left.
void DrawCell(HDC dc, const RECT& r, COLORREF c, bool pressed) {
    // The mask keeps the top bit of each colour part, so 255 becomes 128 and 0 stays 0: bright red
    // gives the dark red fill. This works for the full colours used here, while a part below 128
    // would turn to 0.
    Fill(dc, r, c & 0x808080);
    HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (pressed) {
        MoveTo(dc, static_cast<std::int16_t>(r.right - 1), r.top);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.left, r.bottom);
        SelectObject(dc, previous);
        return;
    }
    // The edges leave out their ends so that two corners keep the fill: for {8,1,14,7} the right
    // edge covers rows 2 to 5 and the bottom columns 13 to 9, which leaves (13,1) and, after the
    // light edges, (8,6).
    MoveTo(dc, static_cast<std::int16_t>(r.right - 1), static_cast<std::int16_t>(r.top + 1));
    LineTo(dc, static_cast<std::int16_t>(r.right - 1), static_cast<std::int16_t>(r.bottom - 1));
    LineTo(dc, r.left, static_cast<std::int16_t>(r.bottom - 1));
    HPEN light = CreatePen(PS_SOLID, 1, c);
    // The answer is the stock black pen and can be dropped. The pen to restore is still in
    // previous, from the first SelectObject.
    SelectObject(dc, light);
    MoveTo(dc, static_cast<std::int16_t>(r.right - 2), r.top);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.left, static_cast<std::int16_t>(r.bottom - 1));
    DeleteObject(SelectObject(dc, previous));
}

constexpr RECT kLeftCell{1, 1, 7, 7}, kRightCell{8, 1, 14, 7};

LRESULT CellsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        RECT common;
        // The overlap decides whether a cell is drawn, and the cell is then drawn whole, with
        // clipping cutting it to the update rectangle. After a press on the right cell the left
        // one does not overlap and is skipped.
        if (IntersectRect(&common, &ps.rcPaint, &kLeftCell))
            DrawCell(ps.hdc, kLeftCell, RGB(255, 0, 0), false);
        if (IntersectRect(&common, &ps.rcPaint, &kRightCell))
            DrawCell(ps.hdc, kRightCell, RGB(0, 255, 0), g_rightPressed);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // The cast to a signed 16-bit value keeps a point left of or above the client area
        // negative: 0xFFFF becomes -1 and not 65535.
        auto x = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
        auto y = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)));
        if (x >= kRightCell.left && x < kRightCell.right && y >= kRightCell.top &&
            y < kRightCell.bottom) {
            g_rightPressed = !g_rightPressed;
            // No erase is needed, because DrawCell fills the whole cell. Passing the cell's own
            // rectangle keeps the other cell out of the next paint.
            InvalidateRect(hwnd, &kRightCell, FALSE);
        }
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Paint, ASmallWindowDrawsTheExpectedPictures) {
    // The flag is global and a press leaves it set, so it is put back before the first picture is
    // taken.
    g_rightPressed = false;
    HWND hwnd = MakeFrame(CellsProc, CS_HREDRAW | CS_VREDRAW, background, 16, 8);
    const std::vector<std::pair<char, COLORREF>> legend = {
        {'.', kOlive},         {'k', RGB(0, 0, 0)},   {'R', RGB(255, 0, 0)},
        {'r', RGB(128, 0, 0)}, {'G', RGB(0, 255, 0)}, {'g', RGB(0, 128, 0)},
    };
    EXPECT_EQ(Picture(hwnd, 16, 8, legend), (std::vector<std::string>{
                                                "................",
                                                ".RRRRRr.GGGGGg..",
                                                ".Rrrrrk.Gggggk..",
                                                ".Rrrrrk.Gggggk..",
                                                ".Rrrrrk.Gggggk..",
                                                ".Rrrrrk.Gggggk..",
                                                ".rkkkkk.gkkkkk..",
                                                "................",
                                            }));
    int objects = testing_platform::LiveDrawingObjects();
    // Taken after the first paint. Both later checks measure from this value, so the second one
    // still expects 1, the fill of the first press.
    long fills = testing_platform::FillRectCount();
    Script([=] { testing_platform::Press(hwnd, 10, 3); });
    RunUntilIdle();
    EXPECT_EQ(Picture(hwnd, 16, 8, legend), (std::vector<std::string>{
                                                "................",
                                                ".RRRRRr.kkkkkk..",
                                                ".Rrrrrk.kggggg..",
                                                ".Rrrrrk.kggggg..",
                                                ".Rrrrrk.kggggg..",
                                                ".Rrrrrk.kggggg..",
                                                ".rkkkkk.kggggg..",
                                                "................",
                                            }));
    EXPECT_EQ(testing_platform::FillRectCount() - fills, 1); // only the pressed cell
    EXPECT_EQ(testing_platform::LiveDrawingObjects(), objects);
    // A press on the background changes nothing.
    Script([=] { testing_platform::Press(hwnd, 15, 7); });
    RunUntilIdle();
    EXPECT_EQ(testing_platform::FillRectCount() - fills, 1);
}

} // namespace
