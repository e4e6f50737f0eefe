set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZEMRA_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# Test programs run under wine64 in a prefix inside the build tree (scripts/wine starts it).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
