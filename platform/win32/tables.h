// The 16-bit handles of the Windows layer: each kind of real object is numbered in a table of
// its own, 1 to 65535, so the game sees 16-bit handles exactly as on its own platform.
#pragma once

#include "common/resources.h"
#include "common/text.h"
#include "native.h"
#include "win16.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace win32 {

// Numbers are reused once freed, so a paint that makes and deletes a brush per cell never
// runs out of them.
template <typename Entry> class HandleTable {
public:
    // The number of the real object, made on first sight; 0 for null or a full table.
    std::uint16_t Number(Native object) {
        if (!object) return 0;
        auto it = numbers_.find(object);
        if (it != numbers_.end()) return it->second;
        std::uint16_t n;
        if (!free_.empty()) {
            n = free_.back();
            free_.pop_back();
        } else {
            if (entries_.size() >= 0xFFFF) return 0;
            entries_.emplace_back();
            n = static_cast<std::uint16_t>(entries_.size());
        }
        entries_[n - 1] = Entry{};
        entries_[n - 1].native = object;
        numbers_[object] = n;
        return n;
    }
    // The number of a real object already in the table, or 0.
    std::uint16_t Find(Native object) const {
        auto it = numbers_.find(object);
        return it == numbers_.end() ? 0 : it->second;
    }
    Entry* At(std::uint16_t n) {
        if (n == 0 || n > entries_.size() || !entries_[n - 1].native) return nullptr;
        return &entries_[n - 1];
    }
    Native NativeOf(std::uint16_t n) {
        Entry* e = At(n);
        return e ? e->native : nullptr;
    }
    void Free(std::uint16_t n) {
        Entry* e = At(n);
        if (!e) return;
        numbers_.erase(e->native);
        *e = Entry{};
        free_.push_back(n);
    }
    template <typename F> void ForEach(F f) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].native) f(static_cast<std::uint16_t>(i + 1), entries_[i]);
    }

private:
    std::vector<Entry> entries_;
    std::vector<std::uint16_t> free_;
    std::unordered_map<Native, std::uint16_t> numbers_;
};

struct WindowEntry {
    Native native = nullptr;
    WNDPROC proc = nullptr; // a frame made by CreateWindow; null for dialogs and controls
};

struct ObjectEntry {
    Native native = nullptr;
    bool stock = false; // shared: DeleteObject leaves it
};

struct DcEntry {
    Native native = nullptr;
    HWND hwnd = 0; // the window painted by BeginPaint
};

struct PlainEntry {
    Native native = nullptr;
};

HandleTable<WindowEntry>& Windows();
HandleTable<ObjectEntry>& Objects();
HandleTable<DcEntry>& Dcs();
HandleTable<PlainEntry>& Menus();
HandleTable<PlainEntry>& Icons(); // icons and cursors

// What the layer has done that a person notices but cannot read back from the system: beeps
// sounded and rectangles filled, counted from the start.
struct Counts {
    int beeps = 0;
    long fillRects = 0;
};
Counts& Counted();

// The template number of the dialog of a running DialogBox, 0 for any other window.
WORD DialogTemplateOf(Native dialog);

// The program's resource of this kind and number, or null.
using common::FindResource;

// Copies at most size - 1 bytes of the text, cut as the platform cuts every text it hands
// back, and terminates; returns the length.
using common::CopyOut;

} // namespace win32
