// The browser backend's side of the seam: the frame, its menu bar and the dialogs are page
// elements that page.js makes on request, the client area is a canvas, and the user's actions
// wait in page.js's queue until WaitForEvents, which yields to the browser's event loop
// (ASYNCIFY) and then hands them to the core here, on the program's own stack.
#include "core/backend.h"
#include "core/icon.h"

#include <emscripten.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The page's functions (page.js); every text crosses as UTF-8.
EM_JS(void, web_measure, (std::int32_t * out), { Page.measure(out); });
EM_JS(void, web_frame_create, (int hwnd, int width, int height),
      { Page.createFrame(hwnd, width, height); });
EM_JS(void, web_menu_item, (int hwnd, int parent, int flags, int id, const char* text),
      { return Page.menuItem(hwnd, parent, flags, id, UTF8ToString(text)); });
EM_JS(void, web_frame_icon, (const std::uint32_t* pixels, int width, int height),
      { Page.frameIcon(pixels, width, height); });
EM_JS(void, web_frame_show, (int hwnd, int show, std::int32_t* out),
      { Page.showFrame(hwnd, show, out); });
EM_JS(void, web_frame_destroy, (int hwnd), { Page.destroyFrame(hwnd); });
EM_JS(void, web_caption, (int hwnd, const char* text),
      { Page.setCaption(hwnd, UTF8ToString(text)); });
EM_JS(void, web_move, (int hwnd, int x, int y), { Page.move(hwnd, x, y); });
// Sizes the canvas to the surface; false when it was another size (and is now cleared).
EM_JS(int, web_canvas_size, (int hwnd, int width, int height),
      { return Page.canvasSize(hwnd, width, height) ? 1 : 0; });
// Puts width x height canvas pixels (R, G, B, A bytes) at (left, top).
EM_JS(void, web_present,
      (int hwnd, const std::uint32_t* rgba, int left, int top, int width, int height),
      { Page.present(hwnd, rgba, left, top, width, height); });
EM_JS(void, web_dialog_create,
      (int dialog, int owner, const char* caption, int width, int height, int left, int top,
       int closable),
      {
          Page.createDialog(dialog, owner, UTF8ToString(caption), width, height, left, top,
                            closable);
      });
EM_JS(void, web_dialog_control,
      (int dialog, int index, int kind, int style, int left, int top, int width, int height,
       const char* text),
      {
          Page.dialogControl(dialog, index, kind, style, left, top, width, height,
                             UTF8ToString(text));
      });
EM_JS(void, web_dialog_icon,
      (int dialog, int index, const std::uint32_t* pixels, int width, int height),
      { Page.dialogIcon(dialog, index, pixels, width, height); });
EM_JS(void, web_dialog_show, (int dialog), { Page.showDialog(dialog); });
EM_JS(void, web_dialog_destroy, (int dialog), { Page.destroyDialog(dialog); });
EM_JS(void, web_control_text, (int dialog, int index, const char* text),
      { Page.controlText(dialog, index, UTF8ToString(text)); });
EM_JS(void, web_control_focus, (int dialog, int index, int selectAll),
      { Page.controlFocus(dialog, index, selectAll); });
EM_JS(void, web_dialog_closable, (int dialog, int closable),
      { Page.dialogClosable(dialog, closable); });
EM_JS(void, web_beep, (), { Page.beep(); });
EM_JS(void, web_help_show, (const char* document, const char* message, const char* title),
      { Page.showHelp(UTF8ToString(document), UTF8ToString(message), UTF8ToString(title)); });
EM_JS(void, web_help_close, (), { Page.closeHelp(); });
// The next queued action: its kind (0: none left) and up to four numbers in `fields`; a text
// that comes with it is read by web_event_text.
EM_JS(int, web_next_event, (std::int32_t * fields), { return Page.nextEvent(fields); });
EM_JS(int, web_event_text_length, (), { return lengthBytesUTF8(Page.eventText); });
EM_JS(void, web_event_text, (char* buffer, int size),
      { stringToUTF8(Page.eventText, buffer, size); });
// Resolves once the queue holds an action.
EM_ASYNC_JS(void, web_wait, (), { await Page.wait(); });

namespace {

// The kinds of queued actions, as page.js numbers them.
enum EventKind {
    kNone = 0,
    kInput = 1,   // hwnd, message, wParam, lParam
    kResize = 2,  // hwnd, width, height
    kCommand = 3, // hwnd, id
    kClose = 4,   // hwnd
    kEdited = 5,  // dialog, index; the text
    kFocused = 6, // dialog, index
    kClicked = 7, // dialog, index
    kKey = 8,     // dialog, virtual key, shift
    kOuter = 9,   // hwnd, width, height of the page: the frame's outer rectangle
    kChar = 10,   // dialog, character, Alt held: the dialog manager's mnemonic rule decides
};

backend::Metrics g_metrics{};
bool g_ready = false;
HWND g_frame = 0;         // the frame made last, which the paint benchmark repaints
bool g_presenting = true; // false while the benchmark times the core's drawing alone

void Ready() {
    if (g_ready) return;
    g_ready = true;
    // Filled by the page: the viewport, the frame's title line and menu bar, the dialog frame,
    // and the measured font of the page.
    std::int32_t m[8] = {};
    web_measure(m);
    const auto i16 = [](std::int32_t v) { return static_cast<std::int16_t>(v); };
    g_metrics.workArea = RECT{0, 0, i16(m[0]), i16(m[1])};
    g_metrics.frameLeft = g_metrics.frameRight = g_metrics.frameBottom = 0;
    g_metrics.frameTop = i16(m[2]);
    g_metrics.dialogFrameLeft = g_metrics.dialogFrameRight = g_metrics.dialogFrameBottom =
        i16(m[3]);
    g_metrics.dialogFrameTop = i16(m[4]);
    g_metrics.fontAverageWidth = i16(m[5] > 0 ? m[5] : 1);
    g_metrics.fontHeight = i16(m[6] > 0 ? m[6] : 1);
    // The program lives in the page's file system at /pelmora/pelmora, the folder that stands
    // for the page's own: the core finds the help document beside the program, and a file
    // there names a document that is served beside the page.
    mkdir("/pelmora", 0755);
    if (std::FILE* program = std::fopen("/pelmora/pelmora", "wb")) std::fclose(program);
    if (std::FILE* marker = std::fopen("/pelmora/pelmora.html", "wb")) std::fclose(marker);
    symlink("/pelmora/pelmora", "/proc/self/exe");
}

void AddMenuItems(HWND hwnd, int parent, const MENUITEMTEMPLATE* items, WORD count) {
    static int next = 0;
    for (WORD i = 0; i < count; ++i) {
        const MENUITEMTEMPLATE& item = items[i];
        const int self = ++next;
        web_menu_item(static_cast<int>(hwnd), parent, static_cast<int>(item.flags),
                      static_cast<int>(item.id), item.text ? item.text : "");
        if (item.flags & MF_POPUP) AddMenuItems(hwnd, self, item.items, item.count);
    }
}

std::string EventText() {
    std::string text(static_cast<std::size_t>(web_event_text_length()), '\0');
    std::vector<char> buffer(text.size() + 1);
    web_event_text(buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}

// Hands every queued action to the core; true when there was one.
bool Deliver() {
    bool any = false;
    std::int32_t f[4];
    for (int kind; (kind = web_next_event(f)) != kNone;) {
        any = true;
        const HWND hwnd = static_cast<HWND>(f[0]);
        switch (kind) {
        case kInput:
            core::PostInput(hwnd, static_cast<UINT>(f[1]), static_cast<WPARAM>(f[2]),
                            static_cast<LPARAM>(f[3]));
            break;
        case kResize:
            core::ClientResized(hwnd, static_cast<std::int16_t>(f[1]),
                                static_cast<std::int16_t>(f[2]));
            break;
        case kCommand: core::PostInput(hwnd, WM_COMMAND, static_cast<WPARAM>(f[1]), 0); break;
        case kClose: core::CloseRequested(hwnd); break;
        case kEdited: core::ControlTextEdited(hwnd, f[1], EventText()); break;
        case kFocused: core::ControlFocused(hwnd, f[1]); break;
        case kClicked: core::ButtonClicked(hwnd, f[1]); break;
        case kKey: core::DialogKey(hwnd, static_cast<WPARAM>(f[1]), f[2] != 0); break;
        case kChar: core::DialogCharacter(hwnd, static_cast<char32_t>(f[1]), f[2] != 0); break;
        case kOuter:
            g_metrics.workArea =
                RECT{0, 0, static_cast<std::int16_t>(f[1]), static_cast<std::int16_t>(f[2])};
            core::WindowMoved(hwnd, g_metrics.workArea);
            break;
        default: break;
        }
    }
    return any;
}

} // namespace

namespace backend {

void Init() {
    Ready();
}

const Metrics& GetMetrics() {
    Ready();
    return g_metrics;
}

void CreateFrame(HWND hwnd, const RECT&, std::int16_t clientWidth, std::int16_t clientHeight,
                 const MENUTEMPLATE* menu, const ICONIMAGE* icon) {
    Ready();
    g_frame = hwnd;
    web_frame_create(static_cast<int>(hwnd), clientWidth, clientHeight);
    if (menu) AddMenuItems(hwnd, 0, menu->items, menu->count);
    if (icon) {
        const std::vector<std::uint32_t> pixels =
            core::IconPixels(*icon, icon->width, icon->height);
        web_frame_icon(pixels.data(), icon->width, icon->height);
    }
}

// The frame fills the page: once shown, the core learns its outer rectangle and the client
// size the page leaves for the canvas, before anything is painted at the default size.
void ShowFrame(HWND hwnd, std::int16_t cmdShow) {
    std::int32_t size[4] = {};
    web_frame_show(static_cast<int>(hwnd), cmdShow != SW_HIDE, size);
    if (cmdShow == SW_HIDE) return;
    g_metrics.workArea =
        RECT{0, 0, static_cast<std::int16_t>(size[0]), static_cast<std::int16_t>(size[1])};
    core::WindowMoved(hwnd, g_metrics.workArea);
    const core::SurfaceView surface = core::Surface(hwnd);
    if (surface.width != size[2] || surface.height != size[3])
        core::ClientResized(hwnd, static_cast<std::int16_t>(size[2]),
                            static_cast<std::int16_t>(size[3]));
}

void DestroyFrame(HWND hwnd) {
    web_frame_destroy(static_cast<int>(hwnd));
}

void SetCaption(HWND hwnd, const std::string& utf8) {
    web_caption(static_cast<int>(hwnd), utf8.c_str());
}

void MoveWindow(HWND hwnd, std::int16_t x, std::int16_t y) {
    web_move(static_cast<int>(hwnd), x, y);
}

// The core's own buffer is the surface: the canvas is no buffer the core can draw into.
void PaintBegins(HWND, const RECT&) {}

// Only the changed rectangle crosses into the canvas, converted here to the canvas's byte order
// (R, G, B, A in memory: the word A << 24 | B << 16 | G << 8 | R), which the page then hands
// to the canvas as it is. A canvas of another size takes the whole surface.
void Present(HWND hwnd, const RECT& rect) {
    const core::SurfaceView surface = core::Surface(hwnd);
    if (!g_presenting || !surface.pixels || surface.width <= 0 || surface.height <= 0) return;
    RECT r{std::max<std::int16_t>(rect.left, 0), std::max<std::int16_t>(rect.top, 0),
           std::min(rect.right, surface.width), std::min(rect.bottom, surface.height)};
    if (!web_canvas_size(static_cast<int>(hwnd), surface.width, surface.height))
        r = RECT{0, 0, surface.width, surface.height};
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return;
    static std::vector<std::uint32_t> rgba;
    rgba.resize(static_cast<std::size_t>(width) * height);
    std::uint32_t* to = rgba.data();
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* from =
            surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride + r.left;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = from[x];
            *to++ = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
        }
    }
    web_present(static_cast<int>(hwnd), rgba.data(), r.left, r.top, width, height);
}

void CreateDialogWindow(HWND dialog, HWND owner, const DLGTEMPLATE* tmpl, const RECT& outer) {
    Ready();
    const DLGITEMTEMPLATE whole{
        DialogControlClass::Static, -1, 0, 0, 0, tmpl->cx, tmpl->cy, nullptr, 0};
    const RECT client = core::DialogControlRect(whole);
    web_dialog_create(static_cast<int>(dialog), static_cast<int>(owner),
                      tmpl->caption ? tmpl->caption : "", client.right - client.left,
                      client.bottom - client.top, outer.left, outer.top,
                      (tmpl->style & WS_SYSMENU) != 0);
    for (WORD i = 0; i < tmpl->count; ++i) {
        const DLGITEMTEMPLATE& item = tmpl->items[i];
        const RECT r = core::DialogControlRect(item);
        web_dialog_control(static_cast<int>(dialog), i, static_cast<int>(item.kind),
                           static_cast<int>(item.style), r.left, r.top, r.right - r.left,
                           r.bottom - r.top, item.text ? item.text : "");
        if (item.kind == DialogControlClass::Static && (item.style & 0x000F) == SS_ICON) {
            if (const ICONIMAGE* icon = core::IconResource(item.icon)) {
                const std::vector<std::uint32_t> pixels =
                    core::IconPixels(*icon, icon->width, icon->height);
                web_dialog_icon(static_cast<int>(dialog), i, pixels.data(), icon->width,
                                icon->height);
            }
        }
    }
}

void ShowDialogWindow(HWND dialog) {
    web_dialog_show(static_cast<int>(dialog));
}

void DestroyDialogWindow(HWND dialog) {
    web_dialog_destroy(static_cast<int>(dialog));
}

void SetControlText(HWND dialog, int index, const std::string& utf8) {
    web_control_text(static_cast<int>(dialog), index, utf8.c_str());
}

void SetControlFocus(HWND dialog, int index, bool selectAll) {
    web_control_focus(static_cast<int>(dialog), index, selectAll);
}

void SetCloseEnabled(HWND dialog, bool enabled) {
    web_dialog_closable(static_cast<int>(dialog), enabled);
}

void Beep() {
    web_beep();
}

// The document's path in the page's file system names the file served beside the page.
void ShowHelp(HWND, const std::string& document, const std::string& message) {
    const std::size_t slash = document.rfind('/');
    const std::string served = slash == std::string::npos ? document : document.substr(slash + 1);
    web_help_show(served.c_str(), message.c_str(),
                  g_programIdentity.helpTitle ? g_programIdentity.helpTitle : "");
}

void CloseHelp() {
    web_help_close();
}

// Returns to the browser's event loop until the page has queued an action, then delivers the
// queue. With an idle handler it never waits.
bool WaitForEvents() {
    if (const core::IdleHandler idle = core::GetIdleHandler()) return Deliver() || idle();
    while (!Deliver()) web_wait();
    return true;
}

} // namespace backend

// The page's paint benchmark (bench/web_ratios.js): whole paints of the frame, each as the
// core's own benchmark times it, with its copy into the canvas or (present 0) without.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_bench_paint(int times, int present) {
    g_presenting = present != 0;
    for (int i = 0; i < times && IsWindow(g_frame); ++i) {
        InvalidateRect(g_frame, nullptr, FALSE);
        SendMessage(g_frame, WM_PAINT, 0, 0);
    }
    g_presenting = true;
}
