# The 32-bit x86 programs may not assume SSE2, so their code keeps every
# 64-bit square set in a pair of 32-bit registers. Where the build targets
# such a processor, each program (the engine and the benchmark tool) holds a
# second copy of itself compiled with SSE2, whose vector registers hold a
# square set whole: all its sources are compiled once more, partially
# linked into one object and all its symbols but its entry made local
# (cmake/localize-copy.cmake), so that it links beside the portable copy.
# driver/processor_entry.cpp is then the program's main and starts the
# SSE2 copy where the processor has SSE2. Floating point stays on the x87
# unit in both copies, so that both print the same figures.
#
#   tarn_add_program(NAME MAIN_SOURCE)  the program NAME from MAIN_SOURCE
#                                       (its main) and the engine
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#if !defined(__i386__) || defined(__SSE2__)
#error no 32-bit x86 build without SSE2
#endif
int main() { return 0; }" tarn_i386_without_sse2)

set(TARN_SSE2_COPY OFF)
if(tarn_i386_without_sse2 AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT TARN_SANITIZE AND NOT TARN_FUZZ)
  set(TARN_SSE2_COPY ON)
endif()
set(tarn_sse2_flags -msse2 -mfpmath=387)

function(tarn_add_program name main_source)
  if(NOT TARN_SSE2_COPY)
    add_executable(${name} ${main_source})
    target_link_libraries(${name} PRIVATE tarn_engine)
    return()
  endif()
  # The portable copy: the engine's libraries and this main, renamed.
  add_library(${name}_portable_main OBJECT ${main_source})
  target_compile_definitions(${name}_portable_main PRIVATE main=TarnMainPortable)
  target_link_libraries(${name}_portable_main PRIVATE tarn_engine)
  # The SSE2 copy: every source once more.
  add_library(${name}_sse2_objects OBJECT ${tarn_engine_sources} ${main_source})
  target_compile_options(${name}_sse2_objects PRIVATE ${tarn_sse2_flags})
  target_compile_definitions(${name}_sse2_objects PRIVATE main=TarnMainSse2)
  target_include_directories(${name}_sse2_objects PRIVATE ${PROJECT_SOURCE_DIR})
  set(partial ${CMAKE_CURRENT_BINARY_DIR}/${name}_sse2_partial.o)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name}_sse2_copy.o)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(lto)
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION)
    # The objects hold the compiler's intermediate code: optimise them as
    # one at the partial link, into plain machine code.
    set(lto -flto=auto -flinker-output=nolto-rel)
  endif()
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${tarn_sse2_flags} ${lto} -r -nostdlib
            $<TARGET_OBJECTS:${name}_sse2_objects> -o ${partial}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOBJCOPY=${CMAKE_OBJCOPY} -DENTRY=TarnMainSse2
            -DINPUT=${partial} -DOUTPUT=${copy} -P ${PROJECT_SOURCE_DIR}/cmake/localize-copy.cmake
    DEPENDS $<TARGET_OBJECTS:${name}_sse2_objects> ${PROJECT_SOURCE_DIR}/cmake/localize-copy.cmake
    COMMENT "Linking the SSE2 copy of ${name}"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/driver/processor_entry.cpp
                 $<TARGET_OBJECTS:${name}_portable_main> ${copy})
  target_link_libraries(${name} PRIVATE tarn_engine)
endfunction()
