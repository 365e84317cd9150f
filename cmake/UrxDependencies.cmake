# Libraries from Debian packages; the 32-bit build finds their i386 builds
# (cmake/toolchain-i686.cmake).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SNDFILE IMPORTED_TARGET sndfile)
pkg_check_modules(CAIRO IMPORTED_TARGET cairo)

if(URX_BUILD_TESTS)
  if(URX_M32)
    # Debian ships GoogleTest as source; build it for the 32-bit target.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
endif()

if(URX_BUILD_BENCH AND NOT URX_M32 AND NOT URX_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
