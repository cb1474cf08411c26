# The programs as shipped: pelmora, built from the game and pelmora_platform_qt, and the
# cross-built pelmora.exe when it is named (see windows.cmake) link nothing that only tests
# should see.
if(PELMORA_QT)
  add_test(NAME program_has_no_test_machinery
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/install/program_symbols.sh $<TARGET_FILE:pelmora>)
endif()
if(PELMORA_WINDOWS_PROGRAM)
  add_test(NAME program_has_no_test_machinery_windows
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/install/program_symbols.sh ${PELMORA_WINDOWS_PROGRAM})
endif()
