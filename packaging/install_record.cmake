# Run by `cmake --install`: keeps a record of what an install wrote beside what it installed,
# so each install can be removed on its own, by the uninstall script installed with it.
# pelmora_record_start runs before the first file is installed and notes which of the install's
# folders (pelmora_record_folders, relative to the prefix) are there already;
# pelmora_record_finish, after the last, writes <datadir>/install-record.txt: every file the
# install wrote and every folder it made, relative to the prefix, merged with the record of an
# earlier install into the same prefix. A staged install (DESTDIR) is a package's, which its
# package manager removes: it gets no record.

# An install script runs under CMake's oldest policies; the functions below keep these.
cmake_policy(VERSION 3.25)

function(pelmora_record_start)
  set(pelmora_record OFF PARENT_SCOPE)
  if(NOT "$ENV{DESTDIR}" STREQUAL "" OR NOT CMAKE_INSTALL_PREFIX)
    return()
  endif()
  cmake_path(SET prefix NORMALIZE "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}") # no trailing separator
  set(known .)
  set(existed)
  if(IS_DIRECTORY "${prefix}")
    list(APPEND existed .)
  endif()
  foreach(folder IN LISTS pelmora_record_folders)
    while(NOT folder STREQUAL "" AND NOT folder IN_LIST known)
      list(APPEND known "${folder}")
      if(IS_DIRECTORY "${prefix}/${folder}")
        list(APPEND existed "${folder}")
      endif()
      cmake_path(GET folder PARENT_PATH folder)
    endwhile()
  endforeach()
  # CMake writes its own manifest of the latest install into the build tree at the end. One that
  # another user left there (root's, from a system-wide install) cannot be written over, and
  # would fail this install after every file was copied: it is removed first.
  if(NOT CMAKE_INSTALL_COMPONENT)
    file(REMOVE "${pelmora_record_build}/install_manifest.txt")
  endif()
  set(pelmora_record ON PARENT_SCOPE)
  set(pelmora_record_prefix "${prefix}" PARENT_SCOPE)
  set(pelmora_record_known "${known}" PARENT_SCOPE)
  set(pelmora_record_existed "${existed}" PARENT_SCOPE)
endfunction()

# pelmora_record_finish(<uninstall script>): installs the script and the record beside it.
function(pelmora_record_finish script)
  if(NOT pelmora_record)
    return()
  endif()
  set(prefix "${pelmora_record_prefix}")
  set(here "${prefix}/${pelmora_record_datadir}")
  set(record "${here}/install-record.txt")
  file(INSTALL DESTINATION "${here}" TYPE PROGRAM FILES "${script}")
  # file(INSTALL) added the script to CMAKE_INSTALL_MANIFEST_FILES of this scope.
  set(installed ${CMAKE_INSTALL_MANIFEST_FILES} "${record}")
  list(REMOVE_DUPLICATES installed)

  # What an earlier install into this prefix recorded and is still there stays listed.
  set(files)
  set(folders)
  if(EXISTS "${record}")
    file(STRINGS "${record}" lines)
    foreach(line IN LISTS lines)
      if(line MATCHES "^file (.+)$" AND (EXISTS "${prefix}/${CMAKE_MATCH_1}" OR
                                          IS_SYMLINK "${prefix}/${CMAKE_MATCH_1}"))
        list(APPEND files "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^folder (.+)$" AND IS_DIRECTORY "${prefix}/${CMAKE_MATCH_1}")
        list(APPEND folders "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  foreach(file IN LISTS installed)
    cmake_path(SET file NORMALIZE "${file}")
    cmake_path(IS_PREFIX prefix "${file}" inside)
    if(NOT inside)
      message(WARNING "Not recorded for removal, outside ${prefix}: ${file}")
      continue()
    endif()
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${prefix}" OUTPUT_VARIABLE relative)
    list(APPEND files "${relative}")
    # Every folder above it that the install made, up to the prefix itself. One the start did
    # not look at is taken as there before: it is never removed.
    cmake_path(GET relative PARENT_PATH folder)
    while(TRUE)
      if(folder STREQUAL "")
        set(folder .)
      endif()
      if(folder IN_LIST pelmora_record_known AND NOT folder IN_LIST pelmora_record_existed)
        list(APPEND folders "${folder}")
      endif()
      if(folder STREQUAL ".")
        break()
      endif()
      cmake_path(GET folder PARENT_PATH folder)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(REMOVE_DUPLICATES folders)
  list(SORT files)
  # Folders deepest first, so each is empty of the others when its turn comes.
  set(keyed)
  foreach(folder IN LISTS folders)
    string(REGEX REPLACE "[^/]" "" separators "${folder}")
    string(LENGTH "${separators}" depth)
    if(folder STREQUAL ".")
      set(depth -1)
    endif()
    math(EXPR key "900 - ${depth}")
    list(APPEND keyed "${key}|${folder}")
  endforeach()
  list(SORT keyed)
  set(text "# What the install into ${prefix} wrote and made, relative to it; ${pelmora_record_datadir}/uninstall removes it.\n")
  foreach(file IN LISTS files)
    string(APPEND text "file ${file}\n")
  endforeach()
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[0-9]+\\|" "" folder "${entry}")
    string(APPEND text "folder ${folder}\n")
  endforeach()
  message(STATUS "Recording: ${record}")
  file(WRITE "${record}" "${text}")
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${record}" PARENT_SCOPE)
endfunction()
