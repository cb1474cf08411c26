# The real pelmora.exe under Wine, driven through xdotool in Xvfb like the Linux program and
# compared with it: registered when the cross-built program is named (scripts/test does).
# The tests share one Wine prefix in this build tree, so they take turns.

set(PELMORA_WINDOWS_PROGRAM "" CACHE FILEPATH
    "The cross-built pelmora.exe, tested under Wine against this build's pelmora")
if(PELMORA_QT AND PELMORA_WINDOWS_PROGRAM)
  foreach(scenario first_board won_game board_size profile_exchange)
    add_test(NAME wine_${scenario}
             COMMAND ${CMAKE_COMMAND} -E env "WINDOWS_PROGRAM=${PELMORA_WINDOWS_PROGRAM}"
                     "LINUX_PROGRAM=$<TARGET_FILE:pelmora>"
                     "WINE_PREFIX=${CMAKE_BINARY_DIR}/wine-program"
                     ${CMAKE_CURRENT_LIST_DIR}/wine/${scenario}.sh)
    set_tests_properties(wine_${scenario} PROPERTIES TIMEOUT 300
                         RESOURCE_LOCK wine_program_prefix)
  endforeach()
endif()
