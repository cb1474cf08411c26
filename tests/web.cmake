# The web page (build/web/site, made with emscripten) in Debian's headless Chromium, driven by
# puppeteer-core from tests/web/node_modules (scripts/deps test): registered when the page's
# folder is named (scripts/test does). The first boards and the stored profile are compared
# with this build's Linux program on the same frozen clock.

set(PELMORA_WEB_SITE "" CACHE PATH "The web page's folder (build/web/site), tested in Chromium")
set(PELMORA_WEB_CONTRACT_DIR "" CACHE PATH
    "The platform's contract tests built for the page (build/web/contract), run in Chromium")
if(PELMORA_WEB_SITE)
  set(web_driver ${CMAKE_CURRENT_LIST_DIR}/web/web_test.js)
  find_program(PELMORA_NODE_PROGRAM NAMES node nodejs REQUIRED)
  foreach(scenario move board_size touch help device_pixels storage_refused two_pages
                   profile_exchange lock_held resize)
    add_test(NAME web_${scenario}
             COMMAND "${PELMORA_NODE_PROGRAM}" ${web_driver} "${PELMORA_WEB_SITE}" ${scenario})
    set_tests_properties(web_${scenario} PROPERTIES TIMEOUT 300)
  endforeach()
  if(PELMORA_QT)
    foreach(run first_board|6 first_board|9 first_board|99 won_game|)
      string(REPLACE "|" ";" parts "${run}")
      list(GET parts 0 scenario)
      list(GET parts 1 size)
      set(name web_${scenario})
      if(size)
        set(name ${name}_${size})
      endif()
      add_test(NAME ${name}
               COMMAND ${CMAKE_CURRENT_LIST_DIR}/web/against_linux.sh $<TARGET_FILE:pelmora>
                       "${PELMORA_WEB_SITE}" ${scenario} ${size})
      set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    endforeach()
  endif()
endif()
# The platform's contract suite on the browser backend: each program one page, its death test
# skipped there with the reason (platform/web/tests/no_death_tests.h).
if(PELMORA_WEB_CONTRACT_DIR)
  find_program(PELMORA_NODE_PROGRAM NAMES node nodejs REQUIRED)
  foreach(name IN LISTS PELMORA_PLATFORM_TEST_NAMES)
    add_test(NAME platform_${name}_test_web
             COMMAND "${PELMORA_NODE_PROGRAM}" ${CMAKE_CURRENT_LIST_DIR}/web/contract.js
                     "${PELMORA_WEB_CONTRACT_DIR}" platform_${name}_test_web)
    set_tests_properties(platform_${name}_test_web PROPERTIES TIMEOUT 300)
  endforeach()
endif()
