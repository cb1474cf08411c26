// The one implementation of the profile's transactions: the open transactions by path, and
// their end, on every store.
#include "profile_transaction.h"

#include <utility>
#include <vector>

namespace profiletx {
namespace {

struct Transaction {
    std::string path, name;
    std::string target; // the file the path names, once asked (empty until then)
    store::Opened opened;
    std::optional<std::string> text; // the text with this transaction's writes
    std::vector<Edit> edits;         // replayed on the file a Deferred transaction finds
    bool changed = false;
    bool refusedWrite = false; // a write was asked for that could not be stored
};

// The open transactions. The game names one file; a caller may name more, each with a
// transaction of its own. Ended at the latest when the program ends.
class Open {
public:
    ~Open() { EndAll(); }
    Transaction& For(const std::string& path, const char* name) {
        for (Transaction& t : list_) {
            if (t.path == path) return t;
        }
        // Two names of one file are one transaction. Resolving a name asks the system, so it
        // is done only once a second name comes up.
        std::string target;
        if (!list_.empty()) {
            target = store::Target(path);
            for (Transaction& t : list_) {
                if (t.target.empty()) t.target = store::Target(t.path);
                if (t.target == target) return t;
            }
        }
        Transaction t;
        t.path = path;
        t.target = std::move(target);
        t.name = name != nullptr ? name : path;
        t.opened = store::Open(path, t.target, false, !waitedInVain_);
        waitedInVain_ = waitedInVain_ || t.opened.busy;
        t.text = t.opened.text;
        list_.push_back(std::move(t));
        return list_.back();
    }
    bool EndAll();
    void NewDispatch() { waitedInVain_ = false; }
    bool WaitedInVain() const { return waitedInVain_; }
    void NoteBusy(bool busy) { waitedInVain_ = waitedInVain_ || busy; }

private:
    std::vector<Transaction> list_;
    bool waitedInVain_ = false;
};

Open& Transactions() {
    static Open open;
    return open;
}

bool Say(const Transaction& t, const std::string& reason) {
    if (!reason.empty()) store::Report("pelmora: " + t.name + " was not written: " + reason);
    return false;
}

// Stores one transaction's writes; the lock goes with `t`.
bool End(Transaction& t) {
    if (t.refusedWrite) return Say(t, t.opened.reason);
    if (!t.changed) return true;
    std::string reason;
    if (t.opened.state == store::Opened::State::Deferred) {
        // The folder was not there when the transaction began: lock now and apply the writes
        // to whatever file another program may have made meanwhile.
        store::Opened now =
            store::Open(t.path, store::Target(t.path), true, !Transactions().WaitedInVain());
        Transactions().NoteBusy(now.busy);
        if (now.state != store::Opened::State::Locked) return Say(t, now.reason);
        std::optional<std::string> text = now.text;
        bool changed = false;
        for (const Edit& edit : t.edits) {
            if (std::optional<std::string> next = edit(text ? &*text : nullptr)) {
                text = std::move(next);
                changed = true;
            }
        }
        if (changed && text && !store::Replace(*now.lock, *text, reason)) return Say(t, reason);
        return true;
    }
    if (t.text && !store::Replace(*t.opened.lock, *t.text, reason)) return Say(t, reason);
    return true;
}

bool Open::EndAll() {
    // Taken out first: a store's Report could run code that calls the profile again.
    std::vector<Transaction> ending = std::move(list_);
    list_.clear();
    bool stored = true;
    for (Transaction& t : ending) stored = End(t) && stored;
    return stored;
}

} // namespace

const std::string* Read(const std::string& path, const char* name) {
    Transaction& t = Transactions().For(path, name);
    return t.text ? &*t.text : nullptr;
}

bool Write(const std::string& path, const char* name, const Edit& edit) {
    Transaction& t = Transactions().For(path, name);
    if (t.opened.state == store::Opened::State::Refused) {
        t.refusedWrite = true;
        return false;
    }
    std::optional<std::string> next = edit(t.text ? &*t.text : nullptr);
    if (!next) return true;
    t.text = std::move(next);
    t.changed = true;
    if (t.opened.state == store::Opened::State::Deferred) t.edits.push_back(edit);
    return true;
}

bool EndAll() {
    return Transactions().EndAll();
}

void NewDispatch() {
    Transactions().NewDispatch();
}

} // namespace profiletx
