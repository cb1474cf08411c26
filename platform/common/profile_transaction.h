// The profile calls between two returns to a message loop as one transaction, for every
// store: one lock wait and one read at the first call, reads and writes on that text in
// memory, and one atomic replacement when the program is back in its loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace profiletx {

// An edit of a profile's text (nothing: the file is missing): the new text, or nothing to
// leave it exactly as it is.
using Edit = std::function<std::optional<std::string>(const std::string* old)>;

// The text that calls on this file see now, the transaction's own writes included; null when
// the file is missing or cannot be read. The first call on a path begins its transaction.
// `path` is the store's resolved path; `name` is the caller's name for the file, which the
// line on a failed write gives.
const std::string* Read(const std::string& path, const char* name);

// Applies the edit to the transaction's text. False when no write of this transaction can
// be stored (the lock could not be had in time, the name is no regular file, the file could
// not be read); then every write of the transaction fails and the file stays as it was.
bool Write(const std::string& path, const char* name, const Edit& edit);

// The end of the transactions (the program is back in a message loop, a modal loop starts,
// the program ends): every open transaction stores its text, once and only if it changed,
// and lets go of its lock. A store that fails says so in one line through Report, and the
// result is false.
bool EndAll();

// A new dispatch begins (the program was back in a message loop). Within one dispatch the
// lock is waited for in vain at most once: once a wait has run out, the dispatch's later
// transactions (after a modal loop's start, say) only try the lock, so a player's action
// waits at most one bound however many transactions it makes.
void NewDispatch();

// The seam that each store (POSIX, Windows, the browser's) defines: how it locks, reads and
// replaces one file. A store's Lock is its hold on the file's lock and what it needs to
// replace the file under it; freeing it lets go of the lock.
namespace store {

struct Lock;
struct LockDeleter {
    void operator()(Lock* lock) const;
};
using LockPtr = std::unique_ptr<Lock, LockDeleter>;

struct Opened {
    enum class State {
        Locked,   // the lock is held and `text` was read under it
        Deferred, // the file's folder is not there: nothing to lock yet; a write makes both
        Refused,  // no write can be stored; `text` is the file as it is
    };
    State state = State::Refused;
    std::optional<std::string> text; // nothing: missing or unreadable
    LockPtr lock;                    // held in state Locked
    std::string reason;              // why Refused; empty where nothing is said (a device)
    bool busy = false;               // Refused because another program kept the lock
};

// The file that the path finally names, links followed: two paths to one file are one
// transaction. The path itself where it cannot be followed.
std::string Target(const std::string& path);

// Takes the file's lock within one bounded wait (without `wait`: only if it is free now) and
// reads the file under it. `target` is what Target gave for the path a moment ago, or empty
// when it was not asked. With
// `create`, a missing folder is made first (so a Deferred transaction can store its writes).
Opened Open(const std::string& path, const std::string& target, bool create, bool wait);

// Replaces the locked file with the text in one atomic step (a complete file, flushed, then
// renamed over the old one). False with the reason when the file stays as it was.
bool Replace(Lock& lock, const std::string& text, std::string& reason);

// One line where a user of this system looks for it (standard error, the debugger's output).
void Report(const std::string& line);

} // namespace store
} // namespace profiletx
