# Run by cpack on the files it has installed into its staging folder, before
# it packs them: every folder gets mode 0755. CMake makes the folders that
# install() implies under the builder's umask (0700 under umask 077, and
# CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS is masked by it as well), and
# the package would carry that mode onto every system it is installed on.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "cpack gave no staging folder (CPACK_TEMPORARY_DIRECTORY)")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
