# Shared build settings: warnings, sanitizers, and the helpers that link the game's parts.

add_compile_options(-Wall -Wextra)
if(PELMORA_WERROR)
  add_compile_options(-Werror)
  # GCC 12 reports std::string copies as overlapping or uninitialized at -O3 (false positives
  # inside libstdc++); they stay warnings so an optimised build with -Werror still builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-error=restrict -Wno-error=maybe-uninitialized)
  endif()
endif()
if(PELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every test gets its own profile folder and never sees the real home.
set(PELMORA_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
file(MAKE_DIRECTORY "${PELMORA_TEST_HOME}")

# The game's parts call each other in both directions (the model asks the view to repaint,
# the view reads the model), so the program and the program-level tests link them as one
# group. Each part's own tests link only what that part may use.
set(PELMORA_GAME_LIBS pelmora_model pelmora_profile pelmora_window pelmora_dialogs pelmora_resources)

# pelmora_link_game(<target> <platform library>)
# The platform library is in the group too: its core reads the program's resources.
function(pelmora_link_game target platform)
  string(REPLACE ";" "," group "${PELMORA_GAME_LIBS};${platform}")
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${group}>")
endfunction()

# pelmora_add_test(<name> SOURCES ... LIBS ... [QT] [PROPERTIES ...])
# Builds a GoogleTest program and registers its cases with CTest. QT runs them on Qt's
# offscreen platform; PROPERTIES are further test properties for every case. Cross-built for
# Windows, the cases are listed and run under Wine through the target's emulator.
function(pelmora_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  # A list value does not survive gtest_discover_tests' PROPERTIES (only its first element
  # would reach the tests), so the Qt platform comes as a modification of its own.
  set(props ENVIRONMENT "XDG_CONFIG_HOME=${PELMORA_TEST_HOME}/${name}")
  if(T_QT)
    list(APPEND props ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  endif()
  list(APPEND props ${T_PROPERTIES})
  # The program's name as a prefix tells apart the same cases run on two backends.
  # Under Wine the first program to list its tests may wait for the prefix to be made.
  set(discovery 30)
  if(CMAKE_CROSSCOMPILING)
    set(discovery 300)
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT ${discovery}
                       PROPERTIES ${props} TIMEOUT 300)
endfunction()

# pelmora_add_program_tests(<name> SOURCES ... INCLUDES ...)
# The same program-level test sources, linked with the whole game, as <name> on the headless
# backend and, when Qt is built, as <name>_qt on Qt's offscreen platform.
function(pelmora_add_program_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;INCLUDES" ${ARGN})
  set(variants "${name}|pelmora_testing_headless|")
  if(PELMORA_QT)
    list(APPEND variants "${name}_qt|pelmora_testing_qt|QT")
  endif()
  foreach(variant IN LISTS variants)
    string(REPLACE "|" ";" parts "${variant}")
    list(GET parts 0 target)
    list(GET parts 1 platform)
    list(GET parts 2 qt)
    pelmora_add_test(${target} SOURCES ${T_SOURCES} LIBS pelmora_platform_api pelmora_config_folder ${qt})
    target_include_directories(${target} PRIVATE ${T_INCLUDES})
    pelmora_link_game(${target} ${platform})
  endforeach()
endfunction()
