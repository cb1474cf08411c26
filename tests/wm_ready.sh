# Sourced by the tests that run a window manager: whether it is ready for a program to map a
# window. Usage: wm_ready (true once ready; call it repeatedly until then, at most a tenth of a
# second apart). Needs DISPLAY and xprop.
# shellcheck shell=bash
#
# Naming the check window on the root window is not enough. Openbox names it early in its start,
# then reads further events into its queue while it loads its theme and menus, and sleeps in its
# event loop with those events still unread until another one arrives: a window mapped in that
# time stays unmapped, as no window manager manages it. So each call wakes the window manager
# with an event of its own (a property of the test's on the root window) and takes the desktop
# names away; only a running event loop puts the names back. Two calls in a row that find them
# back say it runs: the names the window manager sets once as it starts can answer only one.

wm_ready_rounds=0
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || return 1
  if ((wm_ready_rounds > 0)) && xprop -root _NET_DESKTOP_NAMES 2>/dev/null | grep -q '='; then
    if ((++wm_ready_rounds > 2)); then
      xprop -root -remove _PELMORA_TEST_WAKE 2>/dev/null || true
      return 0
    fi
  else
    wm_ready_rounds=1
  fi
  xprop -root -remove _NET_DESKTOP_NAMES 2>/dev/null || true
  xprop -root -f _PELMORA_TEST_WAKE 32c -set _PELMORA_TEST_WAKE "$SECONDS" 2>/dev/null || true
  sleep 0.1
  return 1
}
