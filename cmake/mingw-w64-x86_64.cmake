# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads).
# Qt for Windows and GoogleTest are looked for under CMAKE_FIND_ROOT_PATH,
# which scripts/build-windows.sh extends with their cache folders.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TABULON_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TABULON_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TABULON_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TABULON_MINGW}-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TABULON_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests and tools built here run under Wine.
find_program(TABULON_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TABULON_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TABULON_WINE64})
endif()
