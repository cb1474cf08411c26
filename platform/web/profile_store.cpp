// The browser's profile store under the transactions of common/: each profile file is one
// record of the page's IndexedDB (page.js says why not localStorage) holding the file's UTF-8
// text exactly as the desktop writes it, and a transaction holds a Web Lock of that name,
// waited for with the desktop stores' bound.
// Storage that is missing, full or refused reads as no file and refuses every write; play goes
// on.
#include "common/lock_wait.h"
#include "common/profile_transaction.h"
#include "common/utf8.h"
#include "profile/store.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The raw page calls (page.js). The text of a key comes back in a buffer of malloc's that the
// caller frees; null for no key or no storage.
EM_ASYNC_JS(char*, web_store_read, (const char* key), {
    const text = await Page.storeRead(UTF8ToString(key));
    if (text == null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});
// 1 once the text is stored for good, 0 when the storage refused it.
EM_ASYNC_JS(int, web_store_write, (const char* key, const char* text),
            { return (await Page.storeWrite(UTF8ToString(key), UTF8ToString(text))) ? 1 : 0; });
// 1 once the lock is held, 0 when it was not granted within the wait (0 ms: only if it is free
// now), 2 where the browser has no lock manager (then no other page can hold one either, and
// the page goes ahead alone).
EM_ASYNC_JS(int, web_lock_acquire, (const char* name, int milliseconds),
            { return await Page.lockAcquire(UTF8ToString(name), milliseconds); });
EM_JS(void, web_lock_release, (const char* name), { Page.lockRelease(UTF8ToString(name)); });

namespace profiletx::store {

// The key, whose Web Lock is held while this lives.
struct Lock {
    std::string key;
};

namespace {

std::string LockName(const std::string& key) {
    return "pelmora-profile:" + key;
}

} // namespace

void LockDeleter::operator()(Lock* lock) const {
    web_lock_release(LockName(lock->key).c_str());
    delete lock;
}

// The page has no links: the key is the file.
std::string Target(const std::string& path) {
    return path;
}

// The page's storage is there or not: nothing is ever deferred. No other page changes the text
// while this one waits without the lock, so the wait is the desktop's bound for a stuck holder;
// without `wait` the lock is only taken if it is free now.
Opened Open(const std::string& path, const std::string&, bool, bool wait) {
    Opened opened;
    const int held = web_lock_acquire(LockName(path).c_str(),
                                      wait ? static_cast<int>(profilelock::kLockWait.count()) : 0);
    if (char* text = web_store_read(path.c_str())) {
        opened.text = std::string(text);
        std::free(text);
    }
    if (held == 0) {
        opened.reason = "another page of the game held the profile's lock for too long";
        opened.busy = true;
        return opened;
    }
    opened.state = Opened::State::Locked;
    opened.lock.reset(new Lock{path});
    return opened;
}

// A text that is not UTF-8 (or holds a NUL) would not survive the page's strings: refused.
bool Replace(Lock& lock, const std::string& text, std::string& reason) {
    if (!utf8::IsValid(text) || text.find('\0') != std::string::npos) {
        reason = "the page keeps only UTF-8 text";
        return false;
    }
    if (web_store_write(lock.key.c_str(), text.c_str())) return true;
    reason = "the page's storage refused it (missing, full or blocked)";
    return false;
}

// The page's console.
void Report(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace profiletx::store

namespace profilestore {

// The key is the file's name as the program gives it: the page has no folders.
std::optional<std::string> ResolvePath(const char* file) {
    if (file == nullptr || *file == '\0') return std::nullopt;
    return std::string(file);
}

} // namespace profilestore
