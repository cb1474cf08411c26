# The Debian package's build (PELMORA_DEBIAN): Debian's layout under /usr (the program in games/,
# its data in share/games/pelmora) and the compiler and linker flags of dpkg-buildflags with all
# of its hardening (fortify, stack protector, relro, bindnow; PIE is the compiler's default).
# Included before GNUInstallDirs, so an explicit -D of any of these folders still wins.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Install prefix" FORCE)
endif()
set(CMAKE_INSTALL_BINDIR games CACHE PATH "User executables (bin)")
set(PELMORA_INSTALL_DATADIR share/games/pelmora CACHE STRING
    "Folder, relative to the prefix, for the help document")

find_program(PELMORA_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
# name: the dpkg-buildflags variable; out: where its value goes.
function(pelmora_dpkg_flags out)
  set(value)
  foreach(name IN LISTS ARGN)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${PELMORA_DPKG_BUILDFLAGS}" --get ${name}
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND value " ${flags}")
  endforeach()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
pelmora_dpkg_flags(debian_cxx CPPFLAGS CXXFLAGS)
pelmora_dpkg_flags(debian_c CPPFLAGS CFLAGS)
pelmora_dpkg_flags(debian_ld LDFLAGS)
string(APPEND CMAKE_CXX_FLAGS "${debian_cxx}")
string(APPEND CMAKE_C_FLAGS "${debian_c}")
string(APPEND CMAKE_EXE_LINKER_FLAGS "${debian_ld}")
message(STATUS "Debian build flags: C++${debian_cxx}; linker${debian_ld}")
