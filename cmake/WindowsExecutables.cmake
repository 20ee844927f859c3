# How every executable of the tree is linked for Windows. Each one carries its
# own C++ runtime, so that it runs from wherever it was unpacked with no DLL
# beside it and imports only DLLs that every Windows has; each asks for
# address-space layout randomisation with high-entropy 64-bit addresses and
# for data execution prevention. A release build is stripped.
# tests/win32/check-exe proves all of this on the built files.
if(MINGW)
  add_link_options(
    -static
    -static-libgcc
    -static-libstdc++
    -Wl,--dynamicbase,--high-entropy-va,--nxcompat
    $<$<CONFIG:Release,MinSizeRel>:-s>)
endif()

# A program with windows: starts at wWinMain and opens no console.
function(quorvane_windows_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
  if(MINGW)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()

# A test that reads the built file of an executable target and fails unless it
# is linked as above and imports only DLLs that every Windows has; with GUI,
# it must also be a program of the Windows GUI subsystem.
function(quorvane_check_exe target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GUI" "" "")
  set(options)
  if(arg_GUI)
    set(options --gui)
  endif()
  add_test(NAME ${target}_exe_check
           COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/check-exe ${options} $<TARGET_FILE:${target}>)
endfunction()
