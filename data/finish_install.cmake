# The last step of every install (data/CMakeLists.txt runs it after all the
# other install rules), with what they installed in
# CMAKE_INSTALL_MANIFEST_FILES (paths without DESTDIR).

# A stripped install (`--strip`, and cpack's) drops what plain strip keeps
# and nothing needs: the compilers' .comment and the old .note section.
if(CMAKE_INSTALL_DO_STRIP AND ZEPO_STRIP)
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    set(path "$ENV{DESTDIR}${file}")
    if(IS_SYMLINK "${path}" OR NOT EXISTS "${path}")
      continue()
    endif()
    file(READ "${path}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND "${ZEPO_STRIP}" --remove-section=.comment --remove-section=.note "${path}"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
endif()

# An install by hand lists its files in the installed tree itself, the list
# among them, so that `xargs -d '\n' rm -f < LIST` removes exactly what it
# put there, whatever the build folder holds by then (cpack, for one,
# rewrites its install_manifest.txt with the package's paths). A list left
# by an earlier install into the same place is kept in it: files that only
# the earlier one put there go too. The package has no such list: dpkg
# knows its files.
if(NOT ZEPO_PACKAGING)
  set(list "${CMAKE_INSTALL_PREFIX}/${ZEPO_INSTALLED_FILES}")
  set(files ${CMAKE_INSTALL_MANIFEST_FILES} "${list}")
  if(EXISTS "$ENV{DESTDIR}${list}")
    file(STRINGS "$ENV{DESTDIR}${list}" earlier)
    list(APPEND files ${earlier})
  endif()
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  list(JOIN files "\n" text)
  message(STATUS "Listing: $ENV{DESTDIR}${list}")
  file(WRITE "$ENV{DESTDIR}${list}" "${text}\n")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${list}")
endif()
