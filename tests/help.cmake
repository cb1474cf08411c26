# The help document as the help viewer reads it, next to the board it describes.

if(PELMORA_QT)
  pelmora_add_test(help_document_test_qt SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_document_qt.cpp
                   LIBS pelmora_platform_api QT)
  target_include_directories(help_document_test_qt PRIVATE ${PROJECT_SOURCE_DIR}/model
                             ${PROJECT_SOURCE_DIR}/platform/qt)
  target_compile_definitions(help_document_test_qt
                             PRIVATE PELMORA_HELP_DOCUMENT="${PROJECT_SOURCE_DIR}/packaging/pelmora.html")
  pelmora_link_game(help_document_test_qt pelmora_platform_qt)
endif()
