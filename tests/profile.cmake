# The profile file's program-level tests: the real program in a real X server.

if(PELMORA_QT)
  # A lock kept by another process neither stops the window from appearing nor is written past.
  add_test(NAME profile_locked_xvfb
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/xvfb/locked_profile.sh $<TARGET_FILE:pelmora>)
  set_tests_properties(profile_locked_xvfb PROPERTIES TIMEOUT 90)
endif()
