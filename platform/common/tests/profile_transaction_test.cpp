// The transaction rule against a recording store: one lock and one read per transaction, one
// replacement at its end and only after a change, every write refused together, and the
// bounded lock wait.
#include "common/lock_wait.h"
#include "common/profile_transaction.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace profiletx::store {

// What the store saw and what its next Open and Replace give.
struct Recorded {
    int opens = 0, patientOpens = 0, creates = 0, locksHeld = 0;
    std::vector<std::string> replaced, reports;
    Opened::State state = Opened::State::Locked;
    std::optional<std::string> file;
    std::string reason;
    bool replaceFails = false;
};
Recorded g_store;

struct Lock {
    int unused = 0;
};

void LockDeleter::operator()(Lock* lock) const {
    --g_store.locksHeld;
    delete lock;
}

std::string Target(const std::string& path) {
    return path == "/link-to-p" ? "/p" : path;
}

Opened Open(const std::string& /*path*/, const std::string& /*target*/, bool create, bool wait) {
    ++g_store.opens;
    if (wait) ++g_store.patientOpens;
    if (create) ++g_store.creates;
    Opened opened;
    opened.state = create ? Opened::State::Locked : g_store.state;
    opened.text = g_store.file;
    opened.reason = g_store.reason;
    opened.busy = opened.state == Opened::State::Refused && !opened.reason.empty();
    if (opened.state == Opened::State::Locked) {
        opened.lock.reset(new Lock);
        ++g_store.locksHeld;
    }
    return opened;
}

bool Replace(Lock& /*lock*/, const std::string& text, std::string& reason) {
    if (g_store.replaceFails) {
        reason = "the disk is full";
        return false;
    }
    g_store.replaced.push_back(text);
    g_store.file = text;
    return true;
}

void Report(const std::string& line) {
    g_store.reports.push_back(line);
}

} // namespace profiletx::store

namespace {

using profiletx::store::g_store;
using State = profiletx::store::Opened::State;

class Transaction : public ::testing::Test {
protected:
    void SetUp() override { g_store = {}; }
    void TearDown() override {
        profiletx::EndAll();
        profiletx::NewDispatch();
    }
};

profiletx::Edit Append(const std::string& more) {
    return [more](const std::string* old) -> std::optional<std::string> {
        return (old ? *old : std::string()) + more;
    };
}
const profiletx::Edit kNoChange = [](const std::string*) -> std::optional<std::string> {
    return std::nullopt;
};

std::string Text(const char* path = "/p") {
    const std::string* text = profiletx::Read(path, "p.ini");
    return text ? *text : "<none>";
}

TEST_F(Transaction, OneLockOneReadOneWrite) {
    g_store.file = "a";
    EXPECT_EQ(Text(), "a");
    EXPECT_TRUE(profiletx::Write("/p", "p.ini", Append("b")));
    EXPECT_EQ(Text(), "ab"); // reads see the earlier writes
    EXPECT_TRUE(profiletx::Write("/p", "p.ini", Append("c")));
    g_store.file = "changed elsewhere"; // not seen: the file was read once, under the lock
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(g_store.opens, 1);
    EXPECT_EQ(g_store.locksHeld, 1);
    EXPECT_TRUE(g_store.replaced.empty());

    EXPECT_TRUE(profiletx::EndAll());
    EXPECT_EQ(g_store.replaced, std::vector<std::string>{"abc"});
    EXPECT_EQ(g_store.locksHeld, 0);
    EXPECT_TRUE(g_store.reports.empty());

    // The next call begins a new transaction, which reads the file again; one that changes
    // nothing writes nothing; an end with nothing open does nothing.
    g_store.file = "x";
    EXPECT_EQ(Text(), "x");
    EXPECT_TRUE(profiletx::Write("/p", "p.ini", kNoChange));
    profiletx::EndAll();
    profiletx::EndAll();
    EXPECT_EQ(g_store.opens, 2);
    EXPECT_EQ(g_store.replaced.size(), 1u);
    EXPECT_EQ(g_store.locksHeld, 0);

    // Two files, two transactions; two names of one file, one.
    EXPECT_TRUE(profiletx::Write("/p", "p.ini", Append("1")));
    EXPECT_EQ(Text("/link-to-p"), "x1");
    EXPECT_TRUE(profiletx::Write("/q", "q.ini", Append("2")));
    EXPECT_EQ(g_store.locksHeld, 2);
    profiletx::EndAll();
    EXPECT_EQ(g_store.replaced, (std::vector<std::string>{"abc", "x1", "x2"}));
}

// A lock that could not be had: reads see the file as it is, every write fails, nothing is
// stored, and the end says so once, except for a device, which is the way to keep nothing.
TEST_F(Transaction, RefusedWritesFailTogether) {
    for (const char* reason : {"another program holds its lock", ""}) {
        SCOPED_TRACE(reason);
        profiletx::NewDispatch();
        g_store = {};
        g_store.state = State::Refused;
        g_store.file = "old";
        g_store.reason = reason;
        EXPECT_EQ(Text(), "old");
        EXPECT_FALSE(profiletx::Write("/p", "p.ini", Append("1")));
        EXPECT_FALSE(profiletx::Write("/p", "p.ini", kNoChange));
        EXPECT_EQ(Text(), "old");
        EXPECT_FALSE(profiletx::EndAll());
        EXPECT_TRUE(g_store.replaced.empty());
        EXPECT_EQ(g_store.opens, 1);
        if (*reason) {
            EXPECT_EQ(g_store.reports, std::vector<std::string>{"pelmora: p.ini was not written: " +
                                                                std::string(reason)});
        } else {
            EXPECT_TRUE(g_store.reports.empty());
        }
    }
    // Once a wait has run out, the rest of the dispatch only tries the lock; the next
    // dispatch waits again.
    profiletx::NewDispatch();
    g_store = {};
    g_store.state = State::Refused;
    g_store.reason = "another program holds its lock";
    EXPECT_EQ(Text(), "<none>");
    profiletx::EndAll(); // a modal loop starts within the dispatch
    EXPECT_EQ(Text(), "<none>");
    profiletx::EndAll();
    EXPECT_EQ(g_store.opens, 2);
    EXPECT_EQ(g_store.patientOpens, 1);
    profiletx::NewDispatch();
    EXPECT_EQ(Text(), "<none>");
    EXPECT_EQ(g_store.patientOpens, 2);
    profiletx::EndAll();
    profiletx::NewDispatch();

    // A transaction that only read says nothing.
    g_store = {};
    g_store.state = State::Refused;
    g_store.reason = "another program holds its lock";
    EXPECT_EQ(Text(), "<none>");
    profiletx::EndAll();
    EXPECT_TRUE(g_store.reports.empty());
}

TEST_F(Transaction, AFailedReplacementIsSaidOnce) {
    g_store.replaceFails = true;
    EXPECT_TRUE(profiletx::Write("/p", "p.ini", Append("1")));
    EXPECT_TRUE(profiletx::Write("/p", "p.ini", Append("2")));
    EXPECT_FALSE(profiletx::EndAll());
    EXPECT_EQ(g_store.reports,
              std::vector<std::string>{"pelmora: p.ini was not written: the disk is full"});
    EXPECT_EQ(g_store.locksHeld, 0);
}

// No folder yet: nothing is locked or made for reads; the end locks, making the folder, and
// applies the writes to whatever file another program made meanwhile.
TEST_F(Transaction, NoFolderYetLocksAtTheEnd) {
    g_store.state = State::Deferred;
    EXPECT_EQ(Text(), "<none>");
    EXPECT_TRUE(profiletx::Write("/p", "p.ini", Append("a")));
    EXPECT_EQ(Text(), "a");
    EXPECT_EQ(g_store.locksHeld, 0);
    g_store.file = "made meanwhile ";
    profiletx::EndAll();
    EXPECT_EQ(g_store.creates, 1);
    EXPECT_EQ(g_store.replaced, std::vector<std::string>{"made meanwhile a"});
    EXPECT_EQ(g_store.locksHeld, 0);

    // Only reads (or edits that change nothing): no folder is made.
    g_store = {};
    g_store.state = State::Deferred;
    EXPECT_EQ(Text(), "<none>");
    EXPECT_TRUE(profiletx::Write("/p", "p.ini", kNoChange));
    profiletx::EndAll();
    EXPECT_EQ(g_store.creates, 0);
}

// About 1.5 s after the last change seen, never past 20 s.
TEST(LockWait, BoundedAndExtendedByProgress) {
    using namespace std::chrono_literals;
    using profilelock::LockWait;
    const LockWait::Clock::time_point t0{};
    LockWait still({1, 2, 3, 4}, t0);
    EXPECT_TRUE(still.Lasts({1, 2, 3, 4}, t0 + 1499ms));
    EXPECT_FALSE(still.Lasts({1, 2, 3, 4}, t0 + 1500ms));

    LockWait busy({0, 0, 0, 0}, t0);
    std::uint64_t change = 0;
    auto t = t0;
    for (; t < t0 + 30s; t += 1s) {
        if (!busy.Lasts({++change, 0, 0, 0}, t)) break;
    }
    EXPECT_GE(t, t0 + 19s);
    EXPECT_LE(t, t0 + 20s);
    EXPECT_LE(busy.NextCheck(t0), t0 + profilelock::kProgressCheck);
}

} // namespace
