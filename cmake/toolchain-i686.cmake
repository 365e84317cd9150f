# The 32-bit x86 build on a 64-bit Debian host, with the i386 libraries that
# multiarch installs beside the 64-bit ones (scripts/install-deps.sh):
#   cmake -S . -B build/m32 --toolchain cmake/toolchain-i686.cmake
# (-DURX_M32=ON picks this file too). Build-time tools (resource compiler,
# Turtle generator) are 32-bit programs as well: the host runs them.

set(URX_M32 ON CACHE BOOL "Build for 32-bit x86" FORCE)

set(CMAKE_SYSTEM_PROCESSOR i686)

# Plain i686 code outside the SIMD families: the portable family must run
# on processors without SSE2.
set(CMAKE_C_FLAGS_INIT "-m32 -march=i686 -ffloat-store")
set(CMAKE_CXX_FLAGS_INIT "-m32 -march=i686 -ffloat-store")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")

# Libraries from /usr/lib/i386-linux-gnu, never their 64-bit twins.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Programs are the host's; libraries and headers are the system's own (the
# target's live under the same root, in the i386 multiarch folders).
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
