# The program as shipped: built from the game and pelmora_platform_qt, it links nothing that
# only tests should see.
if(PELMORA_QT)
  add_test(NAME program_has_no_test_machinery
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/install/program_symbols.sh $<TARGET_FILE:pelmora>)
endif()
