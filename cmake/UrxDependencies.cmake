# Libraries from Debian packages. In the 32-bit build only what has an i386
# package installed is found; the areas that need the others stay out.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

if(URX_M32)
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
endif()

pkg_check_modules(SNDFILE IMPORTED_TARGET sndfile)
if(NOT URX_M32)
  pkg_check_modules(CAIRO IMPORTED_TARGET cairo)
endif()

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
