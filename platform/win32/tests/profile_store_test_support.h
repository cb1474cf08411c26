// What the Windows profile store's tests need of the system, in plain types, so that the tests
// themselves include only win16.h: folders and names in UTF-8, attributes, links, pipes and
// the other processes the tests run.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

// Each of these that looks at or changes files, or starts a program, first ends the profile's
// transaction, as the program's return to its loop would: the test sees what was stored.
namespace storetest {

// A new empty folder under the user's temporary folder; its tree is removed by RemoveTree.
std::string NewTempFolder();
void RemoveTree(const std::string& folder);

// %APPDATA% in this process (nothing: unset), and the system's own roaming folder.
void SetAppData(const std::optional<std::string>& folder);
std::optional<std::string> KnownRoamingFolder();

// Whole-file access by UTF-8 name (nothing: the file cannot be read).
std::optional<std::string> Read(const std::string& path);
bool Write(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
bool MakeFolder(const std::string& path);
bool Remove(const std::string& path);
// The names in a folder, "." and ".." left out.
std::set<std::string> Names(const std::string& folder);

bool SetReadOnly(const std::string& path, bool readOnly);
bool IsReadOnly(const std::string& path);
// Whether the name itself is a link (a reparse point), not what it leads to.
bool IsLink(const std::string& path);
// A symbolic link made here, checked to exist afterwards (false: this system makes none).
bool MakeLink(const std::string& link, const std::string& target, bool folder);

// A named pipe \\.\pipe\<name>, open for as long as this process runs.
std::string MakePipe(const std::string& name);

// Another process of this folder's child program, started with the arguments given.
struct Child {
    void* process = nullptr;
    unsigned long error = 0; // why it did not start
};
Child Start(const std::vector<std::string>& args);
// Its exit status, or -1 when it has not ended within ms (it is then ended).
int Wait(Child& child, unsigned ms);
bool Running(const Child& child);
void Kill(Child& child);
// Waits up to ms for a file to appear.
bool WaitForFile(const std::string& path, unsigned ms);
void Sleep(unsigned ms);
double NowMs();

// Holds the lock file's lock, or the file open without sharing deletion, for ms; says so by
// making the ready file first. The child program's work; 0 when it was done.
int HoldFile(const std::string& path, const std::string& ready, unsigned ms, bool lock);
// Holds the lock file's lock for ms as a busy line of writers would pass it on: the profile is
// replaced every 100 ms meanwhile, its last value being [S] a=<number of replacements>.
int HoldLockChanging(const std::string& lock, const std::string& profile, const std::string& ready,
                     unsigned ms);

} // namespace storetest
