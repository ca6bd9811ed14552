# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix). The runtime
# (libgcc, libstdc++, winpthread) is linked statically, so each .exe runs by itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QRVN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QRVN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QRVN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QRVN_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QRVN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
# Tests of the cross build run the programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# GCC 12 at -O3 reports overlapping copies inside std::string's own operator+ (-Wrestrict, GCC bug
# 105329, a false positive that the native build would show at -O3 too); -O2 does not.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a release build")
