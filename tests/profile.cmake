# The profile file's program-level tests: the real program in a real X server, without and
# with a window manager.

if(PELMORA_QT)
  # A lock kept by another process neither stops the window from appearing nor is written past.
  add_test(NAME profile_locked_xvfb
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/profile/locked_profile.sh $<TARGET_FILE:pelmora>)
  add_test(NAME profile_locked_openbox_xvfb
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/profile/locked_profile.sh --wm $<TARGET_FILE:pelmora>)
  set_tests_properties(profile_locked_xvfb profile_locked_openbox_xvfb PROPERTIES TIMEOUT 90)
endif()
