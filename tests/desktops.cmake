# The real program on the desktops players run: none at all, Wayland (a headless weston), and
# X11 with a window manager (openbox) and without one (bare Xvfb).

if(PELMORA_QT)
  add_test(NAME desktop_no_display
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktops/no_display.sh $<TARGET_FILE:pelmora>)
  set_tests_properties(desktop_no_display PROPERTIES TIMEOUT 60)
endif()

# The core's own drawing of the seeded first board, compared with a screenshot of the program.
add_executable(board_reference ${CMAKE_CURRENT_LIST_DIR}/desktops/board_reference.cpp)
target_include_directories(board_reference PRIVATE
  ${PROJECT_SOURCE_DIR}/model ${PROJECT_SOURCE_DIR}/window ${PROJECT_SOURCE_DIR}/platform)
pelmora_link_game(board_reference pelmora_testing_headless)

if(PELMORA_QT)
  foreach(wm openbox none)
    add_test(NAME desktop_dialogs_centred_${wm}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktops/dialogs_centred.sh
                     $<TARGET_FILE:pelmora> ${wm})
    set_tests_properties(desktop_dialogs_centred_${wm} PROPERTIES TIMEOUT 180)
    # The seeded first board read back from the X server's screen, pixel for pixel.
    add_test(NAME desktop_x11_board_${wm}
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktops/x11_board.sh $<TARGET_FILE:pelmora>
                     $<TARGET_FILE:board_reference> ${wm})
    set_tests_properties(desktop_x11_board_${wm} PROPERTIES TIMEOUT 180)
  endforeach()
endif()

if(PELMORA_QT)
  add_test(NAME desktop_wayland_board
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktops/wayland_board.sh $<TARGET_FILE:pelmora>
                   $<TARGET_FILE:board_reference>)
  set_tests_properties(desktop_wayland_board PROPERTIES TIMEOUT 120)
  # Real input on Wayland: weston's output is a window in Xvfb that xdotool drives.
  add_test(NAME desktop_wayland_play
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/desktops/wayland_play.sh $<TARGET_FILE:pelmora>
                   $<TARGET_FILE:board_reference>)
  set_tests_properties(desktop_wayland_play PROPERTIES TIMEOUT 120)
endif()
