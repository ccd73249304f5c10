# Cross-builds the 32-bit Windows game with Debian's MinGW-w64:
#   cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# The -posix compilers: their C++ library has std::mutex and std::thread, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TANGLEPATH_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TANGLEPATH_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TANGLEPATH_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TANGLEPATH_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TANGLEPATH_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic instead of the x87 unit's extended precision, so that the text rasteriser's
# floating point, and with it every label's pixels, matches the 64-bit Linux build.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# One self-contained file: the C and C++ runtimes and winpthread linked in, only system DLLs
# left to import.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Test programs run under Wine.
find_program(TANGLEPATH_WINE wine)
if(TANGLEPATH_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${TANGLEPATH_WINE}")
endif()
