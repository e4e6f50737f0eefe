# The 32-bit target: built to prove it compiles without warnings; this kernel cannot run it.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZEMRA_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
