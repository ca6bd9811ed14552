# cmake -DLISTS=file -DSTAMP=file -P CheckPlatformHeaders.cmake, where LISTS sets SOURCES (the
# files to check) and ALLOWED (the library headers they may include).
#
# Fails when a source includes a header of the system (<unistd.h>, <windows.h>, <sys/stat.h>) or of
# a library other than the allowed ones. Only the standard C++ headers (<string>, <cstdio>: no dot,
# no slash) may be included with angle brackets; the system calls live in src/core/platform/.
cmake_minimum_required(VERSION 3.25)
include("${LISTS}")
set(_bad "")
foreach(source IN LISTS SOURCES)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" header "${line}")
        if(header MATCHES "[./]" AND NOT header IN_LIST ALLOWED)
            string(APPEND _bad "\n  ${source}: <${header}>")
        endif()
    endforeach()
endforeach()
if(_bad)
    message(FATAL_ERROR "Headers of the system or of a library outside src/core/platform (the standard "
                        "library alone is allowed; a system call belongs in the platform layer):${_bad}")
endif()
file(TOUCH "${STAMP}")
