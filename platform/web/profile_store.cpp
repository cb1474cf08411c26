// Profile storage in the browser: each profile file is one key of the page's localStorage
// holding the file's UTF-8 text exactly as the desktop writes it, and a write is one
// read-modify-write under a Web Lock of that key, waited for with the desktop's bound. Storage
// that is missing, full or refused reads as no file and fails the write; play goes on.
#include "profile/store.h"

#include "text/utf8.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// The raw page calls. The text of a key comes back in a buffer of malloc's that the caller
// frees; null for no key or no storage.
EM_JS(char*, web_store_read, (const char* key), {
    const text = Page.storeRead(UTF8ToString(key));
    if (text == = null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
EM_JS(int, web_store_write, (const char* key, const char* text),
      { return Page.storeWrite(UTF8ToString(key), UTF8ToString(text)) ? 1 : 0; });
// 1 once the lock is held, 0 when it was not granted within the wait, 2 where the browser has
// no lock manager (then no other page can hold one either: the write goes ahead alone).
EM_ASYNC_JS(int, web_lock_acquire, (const char* name, int milliseconds),
            { return await Page.lockAcquire(UTF8ToString(name), milliseconds); });
EM_JS(void, web_lock_release, (), { Page.lockRelease(); });

namespace profilestore {
namespace {

// As the desktop stores: a write that cannot get the lock in a second and a half fails and
// leaves the text as it was.
constexpr int kLockWaitMilliseconds = 1500;

// The page's store as the transaction rule needs it: a held lock, whole reads and whole writes
// of one key. Every write of this file runs between Begin and End.
struct Transaction {
    explicit Transaction(const std::string& key)
        : held(web_lock_acquire(("pelmora-profile:" + key).c_str(), kLockWaitMilliseconds) != 0) {}
    ~Transaction() {
        if (held) web_lock_release();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool held;
};

} // namespace

// The key is the file's name as the program gives it: the page has no folders.
std::optional<std::string> ResolvePath(const char* file) {
    if (file == nullptr || *file == '\0') return std::nullopt;
    return std::string(file);
}

std::optional<std::string> ReadWhole(const std::string& path) {
    char* text = web_store_read(path.c_str());
    if (text == nullptr) return std::nullopt;
    std::string whole(text);
    std::free(text);
    return whole;
}

// A text that is not UTF-8 (or holds a NUL) would not survive the page's strings: refused.
bool Replace(const std::string& path, const Edit& edit) {
    const Transaction transaction(path);
    if (!transaction.held) return false;
    const std::optional<std::string> old = ReadWhole(path);
    const std::optional<std::string> next = edit(old ? &*old : nullptr);
    if (!next) return true;
    if (!utf8::IsValid(*next) || next->find('\0') != std::string::npos) return false;
    return web_store_write(path.c_str(), next->c_str()) != 0;
}

} // namespace profilestore
