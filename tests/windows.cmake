# The real pelmora.exe under Wine, driven through xdotool in Xvfb like the Linux program and
# compared with it: registered when the cross-built program is named (scripts/test does).
# The tests share one Wine prefix in this build tree, so they take turns. The pixels and the
# dialogs are seen both without a window manager and under one (openbox).

set(PELMORA_WINDOWS_PROGRAM "" CACHE FILEPATH
    "The cross-built pelmora.exe, tested under Wine against this build's pelmora")
if(PELMORA_QT AND PELMORA_WINDOWS_PROGRAM)
  set(wine_runs first_board|none won_game|none board_size|none profile_exchange|none
                first_board|openbox won_game|openbox)
  foreach(run IN LISTS wine_runs)
    string(REPLACE "|" ";" parts "${run}")
    list(GET parts 0 scenario)
    list(GET parts 1 wm)
    set(name wine_${scenario})
    if(NOT wm STREQUAL "none")
      set(name ${name}_${wm})
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E env "WINDOWS_PROGRAM=${PELMORA_WINDOWS_PROGRAM}"
                     "LINUX_PROGRAM=$<TARGET_FILE:pelmora>"
                     "WINE_PREFIX=${CMAKE_BINARY_DIR}/wine-program" "WINDOW_MANAGER=${wm}"
                     ${CMAKE_CURRENT_LIST_DIR}/windows/${scenario}.sh)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine_program_prefix)
  endforeach()
endif()
