# Cross-building the Windows program on Debian with mingw-w64 (package g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
# The posix thread variant: the win32 one has no std::thread. Tests run under 64-bit Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVRELO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVRELO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVRELO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVRELO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TAVRELO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Header-only packages of the build machine (nlohmann-json) are found through their CMake files.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Everything linked in: a program that needs libstdc++-6.dll, libgcc_s_seh-1.dll or
# libwinpthread-1.dll beside it dies silently under Wine, and nobody ships those DLLs with it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The C library's printf and strtold of mingw itself rather than the system's msvcrt, which knows
# no 80-bit long double.
# No fused multiply-add anywhere: the extended arithmetic rounds where it is written, as on Linux.
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1 -ffp-contract=off")
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1 -ffp-contract=off")

# The cross-built programs (tests, tavrelo-replay.exe) run through 64-bit Wine's loader; plain
# `wine` would look for the 32-bit one first.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
