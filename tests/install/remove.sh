#!/usr/bin/env bash
# An install and its removal leave a tree as it was: the build installed twice into a prefix
# that holds other programs' files and folders and once into ~/.local of a home that has none,
# each removed by the uninstall script installed with it, and every tree compared with how it
# was before (every file and folder, its type and mode). A folder the install made that holds a
# file someone else put there stays, with that file; CMake's manifest in the build tree that
# the installing user cannot write (another user's) does not fail the install.
# Usage: remove.sh BUILD-DIR DATADIR   (DATADIR relative to the prefix)
set -euo pipefail
build=${1:?usage: remove.sh BUILD-DIR DATADIR}
datadir=${2:?usage: remove.sh BUILD-DIR DATADIR}
me=remove
# shellcheck source=../harness.sh
. "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

tree() { (cd "$1" && find . -printf '%y %m %p\n' | LC_ALL=C sort); }
install_into() {
  cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1 ||
    fail "cmake --install $build --prefix $1"
  [ -x "$1/$datadir/uninstall" ] || fail "no uninstall script in $1/$datadir"
  [ -f "$1/$datadir/install-record.txt" ] || fail "no install record in $1/$datadir"
  rm "$work/install.log"
}
uninstall() {
  "$1/$datadir/uninstall" >"$work/uninstall.log" 2>&1 || fail "$1/$datadir/uninstall"
  cat "$work/uninstall.log"
  rm "$work/uninstall.log"
}

# A system prefix with another program in the folders the install shares.
system=$work/system
mkdir -p "$system/bin" "$system/share/applications" "$system/share/icons/hicolor/48x48/apps" \
  "$system/share/man/man6"
touch "$system/bin/other" "$system/share/applications/other.desktop" \
  "$system/share/icons/hicolor/48x48/apps/other.png" "$system/share/man/man6/other.6.gz"
chmod 755 "$system/bin/other"
home=$work/home
mkdir -p "$home"
tree "$system" >"$work/system.before"
tree "$home" >"$work/home.before"

# The manifest another user left in the build tree, as far as this user can be kept from
# writing it (root writes any file; then this part shows nothing).
manifest=$build/install_manifest.txt
touch "$manifest"
chmod 444 "$manifest"
install_into "$system"
[ -w "$manifest" ] || [ "$(id -u)" = 0 ] || fail "the install left $manifest unwritable"
# Again, over itself: the folders the first made are still the install's.
install_into "$system"
install_into "$home/.local"

uninstall "$system"
diff -u "$work/system.before" <(tree "$system") || fail "removal left $system changed"
uninstall "$home/.local"
diff -u "$work/home.before" <(tree "$home") || fail "removal left $home changed"

# A file of someone else's in a folder the install made: kept, and its folder with it.
install_into "$system"
touch "$system/$datadir/notes.txt"
said=$("$system/$datadir/uninstall")
grep -qF "  $system/$datadir" <<<"$said" || fail "the kept folder is not named: $said"
[ -f "$system/$datadir/notes.txt" ] || fail "the removal took a file it did not install"
rm "$system/$datadir/notes.txt"
rmdir "$system/$datadir"
diff -u "$work/system.before" <(tree "$system") || fail "removal left more than the kept folder"
echo "every install removed, every tree as before"
