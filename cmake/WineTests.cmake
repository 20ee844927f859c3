# The Windows tests run here under Wine, each in one of the build's own Wine
# prefixes, which tests/win32/wine-prefixes makes in <build>/wine:
#   96   Wine's null display driver at 96 dpi: real windows, drawn nowhere
#   144  the same at 144 dpi
#   x11  the X11 driver with Wine drawing the frames, for a test that starts
#        its own X server (tests/win32/with-xvfb) and a real program on it
# A test runs in 96 unless its ENVIRONMENT sets QUORVANE_WINE_PREFIX to the
# name of another. Tests labelled dpi144 (LABELS dpi144, also in the
# PROPERTIES of gtest_discover_tests) run once more in 144, where a size
# given in pixels instead of twips shows.
set(QUORVANE_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/win32/wine-run ${QUORVANE_WINE_DIR})
endif()
