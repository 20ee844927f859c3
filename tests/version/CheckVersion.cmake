# The files kept as text that name the version must name the project's:
# the changelog's newest entry, from which a release takes its date, and the
# README.txt handed out with the Windows edition.
#   cmake -DVERSION=x.y.z -DSOURCE=<source folder> -P CheckVersion.cmake
set(failures "")

file(STRINGS ${SOURCE}/data/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^quorvane \\(([^)]*)\\) ")
  string(APPEND failures "data/changelog: the first line \"${changelog_top}\" names no version\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  string(APPEND failures
         "data/changelog: the newest entry is ${CMAKE_MATCH_1}, the project's version is ${VERSION}\n")
endif()

file(STRINGS ${SOURCE}/packaging/windows/README.txt readme_top LIMIT_COUNT 1)
if(NOT readme_top STREQUAL "Quorvane ${VERSION} for Windows")
  string(APPEND failures
         "packaging/windows/README.txt: the first line is \"${readme_top}\", not \"Quorvane ${VERSION} for Windows\"\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
