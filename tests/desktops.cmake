# The real program on the desktops players run: none at all, Wayland (a headless weston), and
# X11 with a window manager (openbox) and without one (bare Xvfb).

if(PELMORA_QT)
  add_test(NAME desktop_no_display
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktops/no_display.sh $<TARGET_FILE:pelmora>)
  set_tests_properties(desktop_no_display PROPERTIES TIMEOUT 60)
endif()
