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
// runs out of them. An entry may hold no real object (a pen or brush drawn as its colour
// alone); one that does is found again by it.
template <typename Entry> class HandleTable {
public:
    // The number of the real object, made on first sight; 0 for null or a full table.
    std::uint16_t Number(Native object) {
        if (!object) return 0;
        auto it = numbers_.find(object);
        if (it != numbers_.end()) return it->second;
        Entry entry{};
        entry.native = object;
        return Add(entry);
    }
    // A new number for the entry, the most recently freed first; 0 for a full table.
    std::uint16_t Add(const Entry& entry) {
        std::uint16_t n;
        if (!free_.empty()) {
            n = free_.back();
            free_.pop_back();
        } else {
            if (entries_.size() >= 0xFFFF) return 0;
            entries_.emplace_back();
            used_.push_back(false);
            n = static_cast<std::uint16_t>(entries_.size());
        }
        entries_[n - 1] = entry;
        used_[n - 1] = true;
        if (entry.native) numbers_[entry.native] = n;
        return n;
    }
    // The entry's real object, made after its number.
    void SetNative(std::uint16_t n, Native object) {
        Entry* e = At(n);
        if (!e || e->native || !object) return;
        e->native = object;
        numbers_[object] = n;
    }
    // The number of a real object already in the table, or 0.
    std::uint16_t Find(Native object) const {
        auto it = numbers_.find(object);
        return it == numbers_.end() ? 0 : it->second;
    }
    Entry* At(std::uint16_t n) {
        if (n == 0 || n > entries_.size() || !used_[n - 1]) return nullptr;
        return &entries_[n - 1];
    }
    Native NativeOf(std::uint16_t n) {
        Entry* e = At(n);
        return e ? e->native : nullptr;
    }
    void Free(std::uint16_t n) {
        Entry* e = At(n);
        if (!e) return;
        if (e->native) numbers_.erase(e->native);
        *e = Entry{};
        used_[n - 1] = false;
        free_.push_back(n);
    }
    template <typename F> void ForEach(F f) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (used_[i]) f(static_cast<std::uint16_t>(i + 1), entries_[i]);
    }

private:
    std::vector<Entry> entries_;
    std::vector<bool> used_;
    std::vector<std::uint16_t> free_;
    std::unordered_map<Native, std::uint16_t> numbers_;
};

struct WindowEntry {
    Native native = nullptr;
    WNDPROC proc = nullptr; // a frame made by CreateWindow; null for dialogs and controls
};

enum class ObjectKind : std::uint8_t { Other, Pen, Brush };

// A drawing object. A solid brush and a solid pen one pixel wide draw as their colour alone
// (`plain`): the layer draws them with the context's own colour pen and brush and makes no
// real object for them unless one is asked for (a class background); the others are real
// from the start.
struct ObjectEntry {
    Native native = nullptr;
    bool stock = false; // shared: DeleteObject leaves it
    ObjectKind kind = ObjectKind::Other;
    bool plain = false;
    std::uint32_t colour = 0;
    std::int16_t style = 0, width = 0; // a pen's, for a real one made later
};

// What the game has selected of one kind into a device context: the number SelectObject
// hands back for it, and the object itself, which still draws should the game delete it
// while selected (as real GDI lets it).
struct Held {
    std::uint16_t number = 0;
    ObjectEntry object;
    bool deleted = false;
};

// The game's selection is its own: real GDI is asked only what the context held at first
// (`read`), and a drawing call puts into the real context what it needs.
struct DcEntry {
    Native native = nullptr;
    HWND hwnd = 0; // the window painted by BeginPaint
    bool read = false;
    Held pen, brush;
    std::vector<Native> deleteAfter; // real objects deleted while selected, gone at EndPaint
};

struct PlainEntry {
    Native native = nullptr;
};

HandleTable<WindowEntry>& Windows();
HandleTable<ObjectEntry>& Objects();
HandleTable<DcEntry>& Dcs();
HandleTable<PlainEntry>& Menus();
HandleTable<PlainEntry>& Icons(); // icons and cursors

// The real object of a drawing object's number, made now if it had none; null for none.
Native RealObject(std::uint16_t object);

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
