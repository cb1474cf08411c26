// Where a profile file lives; how each store locks, reads and replaces it is the seam of
// common/profile_transaction.h, which the store defines beside this.
#pragma once

#include <optional>
#include <string>

namespace profilestore {

// The path of a profile file: a name without '/' lives in $XDG_CONFIG_HOME (an absolute
// path; otherwise $HOME/.config); a name with '/' is used as given. On Windows a name without
// '\', '/' or ':' lives in %APPDATA% (an absolute path; otherwise the user's roaming
// application-data folder). Nothing when no folder can be named.
std::optional<std::string> ResolvePath(const char* file);

} // namespace profilestore

// What the stores do for a transaction (profiletx::store::Open and Replace), on POSIX and on
// Windows alike: the lock is an exclusive one on the lock file ".<name>.lock" beside the file
// (on POSIX both a flock and a record lock on its first byte, the one that the Windows
// store's LockFileEx meets under Wine; on Windows that LockFileEx), taken within one bounded
// wait; the file is reached through a symbolic link at its target. Missing folders are made
// with mode 0700; a new file gets mode 0600, a replaced one keeps its mode (on Windows:
// folders and files take their folder's access, a replaced file keeps its attributes, and a
// read-only one is not replaced). Nothing is ever made beside a name that is no regular file
// (a device such as /dev/null, a folder, a FIFO), nor a folder at the far end of a link.
