# The help document as the help viewer reads it, next to the board it describes.

if(PELMORA_QT)
  pelmora_add_test(help_document_test_qt SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/help_document_qt.cpp
                   LIBS pelmora_platform_api QT)
  target_include_directories(help_document_test_qt PRIVATE ${PROJECT_SOURCE_DIR}/model
                             ${PROJECT_SOURCE_DIR}/platform/qt)
  target_compile_definitions(help_document_test_qt
                             PRIVATE PELMORA_HELP_DOCUMENT="${PROJECT_SOURCE_DIR}/packaging/pelmora.html")
  pelmora_link_game(help_document_test_qt pelmora_platform_qt)
endif()

if(PELMORA_QT)
  # The real program's help viewer in a real X server, without and with a window manager: over
  # the main window, closed by Esc and by Ctrl+W. Skipped when the window manager is missing.
  foreach(wm none openbox)
    add_test(NAME help_viewer_${wm}_xvfb
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/dialogs/help_viewer.sh $<TARGET_FILE:pelmora> ${wm})
    set_tests_properties(help_viewer_${wm}_xvfb PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
  endforeach()
endif()
