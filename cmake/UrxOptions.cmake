# Compiler flags shared by every target.

add_compile_options(-Wall -Wextra)

if(URX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Size of the pointers of the target: the SSE3 and AVX families exist only
# in 64-bit builds.
if(CMAKE_SIZEOF_VOID_P EQUAL 8 AND NOT URX_M32)
  set(URX_X86_64 ON)
else()
  set(URX_X86_64 OFF)
endif()
