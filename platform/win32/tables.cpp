// The one home of the Windows layer's handle tables and counts: every other file of the layer
// reaches them through tables.h, and this file calls none of theirs.
#include "tables.h"

#include <vector>

namespace win32 {

HandleTable<WindowEntry>& Windows() {
    static HandleTable<WindowEntry> table;
    return table;
}

HandleTable<ObjectEntry>& Objects() {
    static HandleTable<ObjectEntry> table;
    return table;
}

HandleTable<DcEntry>& Dcs() {
    static HandleTable<DcEntry> table;
    return table;
}

HandleTable<PlainEntry>& Menus() {
    static HandleTable<PlainEntry> table;
    return table;
}

HandleTable<PlainEntry>& Icons() {
    static HandleTable<PlainEntry> table;
    return table;
}

Counts& Counted() {
    static Counts counts;
    return counts;
}

std::uint16_t WindowNumber(Native hwnd) {
    return Windows().Number(hwnd);
}

Native WindowOf(std::uint16_t hwnd) {
    return Windows().NativeOf(hwnd);
}

// The children went before the window's last message, so every number whose window no longer
// exists is free now.
void WindowGone(Native hwnd) {
    HandleTable<WindowEntry>& table = Windows();
    std::vector<std::uint16_t> gone;
    table.ForEach([&](std::uint16_t n, WindowEntry& e) {
        if (e.native == hwnd || !Exists(e.native)) gone.push_back(n);
    });
    for (std::uint16_t n : gone) table.Free(n);
}

} // namespace win32
