# The Windows profile store's tests: the store against other programs (a child program of its
# own holds locks and files and writes alongside), links made on the host, which Wine shows as
# the system's own, and the host's check afterwards that they are still links.
add_library(pelmora_store_test_support STATIC tests/profile_store_test_support.cpp)
target_link_libraries(pelmora_store_test_support PUBLIC pelmora_platform_profile shell32 ole32 uuid)

add_executable(profile_store_test_child tests/profile_store_test_child.cpp)
target_link_libraries(profile_store_test_child PRIVATE pelmora_store_test_support
                      pelmora_profile pelmora_platform_profile)

# Wine shows the host's root as drive Z:.
set(links "${CMAKE_CURRENT_BINARY_DIR}/store-links")
pelmora_add_test(platform_win32_profile_store_test SOURCES tests/profile_store_test.cpp
                 LIBS pelmora_store_test_support pelmora_platform_profile
                 PROPERTIES FIXTURES_REQUIRED win32_store_links
                            ENVIRONMENT_MODIFICATION "PELMORA_STORE_LINKS=set:Z:${links}")
add_dependencies(platform_win32_profile_store_test profile_store_test_child)

add_test(NAME platform_win32_store_links_make
         COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1/real\" && printf '[S]\\na=1\\n' > \"$1/real/target.ini\" \
&& ln -s real/target.ini \"$1/pelmora.ini\" && ln -s pelmora.ini \"$1/chain.ini\" \
&& ln -s real \"$1/folder-link\" && ln -s real \"$1/folder.ini\" && ln -s /dev/null \"$1/null.ini\"" sh "${links}")
add_test(NAME platform_win32_store_links_kept
         COMMAND sh -c "test -L \"$1/pelmora.ini\" && test -L \"$1/chain.ini\" && test -L \"$1/folder-link\" \
&& test -L \"$1/null.ini\" && test \"$(cat \"$1/real/target.ini\")\" = \"$(printf '[S]\\na=1')\"" sh "${links}")
set_tests_properties(platform_win32_store_links_make PROPERTIES FIXTURES_SETUP win32_store_links)
set_tests_properties(platform_win32_store_links_kept PROPERTIES FIXTURES_CLEANUP win32_store_links)

# The game's score entry as a program of its own, beside pelmora.exe: the Linux build's test
# runs it under Wine against its own on one file (tests/profile/both_programs.sh).
include(${PROJECT_SOURCE_DIR}/tests/profile/enter_score.cmake)
set_target_properties(profile_enter_score PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
