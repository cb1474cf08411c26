# The main window's program-level tests: the real program through WinMain on the headless
# backend and, through real Qt events, on Qt's offscreen platform; and the real program in a
# real X server.

set(window_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/play/window_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/window_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/window_play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play/window_resources.cpp)
set(window_test_includes
  ${PROJECT_SOURCE_DIR}/model ${PROJECT_SOURCE_DIR}/profile ${PROJECT_SOURCE_DIR}/window
  ${PROJECT_SOURCE_DIR}/resources ${CMAKE_CURRENT_LIST_DIR})

pelmora_add_program_tests(window_test SOURCES ${window_test_sources}
                          INCLUDES ${window_test_includes})

if(PELMORA_QT)
  # The real program in Xvfb: xdotool finds the window by its caption and plays one move.
  add_test(NAME window_play_move_xvfb
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/play/play_move.sh $<TARGET_FILE:pelmora>)
  set_tests_properties(window_play_move_xvfb PROPERTIES TIMEOUT 90)
endif()
