// Where a profile file lives and how it is read and replaced: whole-file reads without a
// lock, and writes as one locked read-modify-write that renames a synced new file into place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace profilestore {

// The path of a profile file: a name without '/' lives in $XDG_CONFIG_HOME (an absolute
// path; otherwise $HOME/.config); a name with '/' is used as given. On Windows a name without
// '\', '/' or ':' lives in %APPDATA% (an absolute path; otherwise the user's roaming
// application-data folder). Nothing when no folder can be named.
std::optional<std::string> ResolvePath(const char* file);

// The whole file; nothing when it is missing, unreadable or not a regular file.
std::optional<std::string> ReadWhole(const std::string& path);

// An edit of the current contents (nothing when the file is missing): the new contents, or
// nothing to leave the file exactly as it is.
using Edit = std::function<std::optional<std::string>(const std::string* old)>;

// Runs the edit and stores its result as one step under an exclusive lock on the lock file
// ".<name>.lock" beside the file (on POSIX both a flock and a record lock on its first byte,
// the one that the Windows store's LockFileEx meets under Wine; on Windows that LockFileEx),
// writing through a symbolic link to its target. Missing folders are made with mode 0700; a
// new file gets mode 0600, a replaced one keeps its mode (on Windows: folders and files take
// their folder's access, a replaced file keeps its attributes, and a read-only one is not
// replaced).
// False, with the file as it was and no temporary file left, when the step cannot complete:
// among others when another process holds the lock for longer than a second and a half, when
// the name (or a link's target) is something other than a regular file, where nothing is
// created at all, and when a link names a file in a folder that is not there.
bool Replace(const std::string& path, const Edit& edit);

} // namespace profilestore
