# The same sources built for 64-bit Windows: the build the tests run on machines whose kernel cannot
# start 32-bit Linux programs (and so no 32-bit Wine). What we ship is the i686 build.
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
