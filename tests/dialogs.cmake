# The dialogs' program-level tests: the real main window and its dialogs on the headless
# backend and, through real Qt events, on Qt's offscreen platform; and the real program in a
# real X server.

set(dialogs_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/dialogs_sizes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/dialogs_records.cpp)
set(dialogs_test_includes
  ${PROJECT_SOURCE_DIR}/model ${PROJECT_SOURCE_DIR}/profile ${PROJECT_SOURCE_DIR}/window
  ${PROJECT_SOURCE_DIR}/resources ${PROJECT_SOURCE_DIR}/dialogs
  ${CMAKE_CURRENT_LIST_DIR})

pelmora_add_program_tests(dialogs_test SOURCES ${dialogs_test_sources}
                          INCLUDES ${dialogs_test_includes})

if(PELMORA_QT)
  # A record name typed through an input method into the record dialog's real edit field.
  pelmora_add_test(dialogs_ime_test_qt SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/dialogs_ime_qt.cpp
                   LIBS pelmora_platform_api pelmora_config_folder QT)
  target_include_directories(dialogs_ime_test_qt PRIVATE ${dialogs_test_includes})
  pelmora_link_game(dialogs_ime_test_qt pelmora_testing_qt)

  # A won 3 x 1 game in the real program: xdotool plays, names the record and closes the list.
  add_test(NAME dialogs_win_game_xvfb
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/dialogs/win_game.sh $<TARGET_FILE:pelmora>)
  # The script makes its own display, home and profile folder.
  set_tests_properties(dialogs_win_game_xvfb PROPERTIES TIMEOUT 180)
endif()

if(PELMORA_QT)
  # What Qt's accessibility interface reads of the real program's fields and board.
  pelmora_add_test(accessibility_test_qt SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/accessibility_qt.cpp
                   LIBS pelmora_platform_api pelmora_config_folder QT)
  target_include_directories(accessibility_test_qt PRIVATE ${dialogs_test_includes}
                             ${PROJECT_SOURCE_DIR}/platform/qt)
  pelmora_link_game(accessibility_test_qt pelmora_testing_qt)
endif()
