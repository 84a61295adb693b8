# The 32-bit x86 programs may not assume SSE2, so their code keeps every
# 64-bit square set in a pair of 32-bit registers. Where the build targets
# such a processor, each program (the engine and the benchmark tool) is
# built twice from the same sources: compiled with SSE2, whose vector
# registers hold a square set whole, and linked with link-time optimisation
# as usual; and compiled for any i386 processor, partially linked into one
# object whose symbols, all but its entry, get names of their own
# (cmake/localize-copy.cmake), so that it links beside the other copy.
# app/processor_entry.cpp, built for any processor, is the program's
# main and starts the SSE2 copy where the processor has SSE2, the portable
# copy elsewhere. Floating point stays on the x87 unit in both copies, so
# that both print the same figures. (The partial link keeps every symbol
# visible, which costs the link-time optimisation part of what it does for
# a whole program: the copy that nearly every processor runs is the one
# linked whole.)
#
#   tarn_add_program(NAME MAIN_SOURCE [SOURCE...])  the program NAME from
#                                       MAIN_SOURCE (its main), any further
#                                       sources of its own and the engine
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
if(WIN32)
  # The 32-bit Windows convention promises only a 4-byte aligned stack. The
  # compiler then realigns the stack in every function that keeps 16-byte
  # values on it and, because of that, keeps 64-bit arithmetic out of the
  # vector registers: square sets would stay in register pairs and the SSE2
  # copy would gain little. The entry realigns the stack once
  # (app/processor_entry.cpp), and nothing else enters the SSE2 copy (it
  # registers no callback and has no dynamic initialiser), so the copy may
  # take the stack as aligned throughout.
  list(APPEND tarn_sse2_flags -mno-stackrealign -mincoming-stack-boundary=4)
endif()

function(tarn_add_program name main_source)
  if(NOT TARN_SSE2_COPY)
    add_executable(${name} ${main_source} ${ARGN})
    target_link_libraries(${name} PRIVATE tarn_engine)
    return()
  endif()
  # The portable copy: every source once more, in one object.
  add_library(${name}_portable_objects OBJECT ${tarn_engine_sources} ${main_source} ${ARGN})
  target_compile_definitions(${name}_portable_objects PRIVATE main=TarnMainPortable)
  target_include_directories(${name}_portable_objects PRIVATE ${PROJECT_SOURCE_DIR})
  set(partial ${CMAKE_CURRENT_BINARY_DIR}/${name}_portable_partial.o)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name}_portable_copy.o)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(lto)
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION)
    # The objects hold the compiler's intermediate code: optimise them as
    # one at the partial link, into plain machine code.
    set(lto -flto=auto -flinker-output=nolto-rel)
  endif()
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_CXX_COMPILER} ${flags} ${lto} -r -nostdlib
            $<TARGET_OBJECTS:${name}_portable_objects> -o ${partial}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOBJCOPY=${CMAKE_OBJCOPY} -DOBJDUMP=${CMAKE_OBJDUMP} -DENTRY=TarnMainPortable
            -DINPUT=${partial} -DOUTPUT=${copy} -P ${PROJECT_SOURCE_DIR}/cmake/localize-copy.cmake
    DEPENDS $<TARGET_OBJECTS:${name}_portable_objects> ${PROJECT_SOURCE_DIR}/cmake/localize-copy.cmake
    COMMENT "Linking the portable copy of ${name}"
    COMMAND_EXPAND_LISTS VERBATIM)
  # The entry runs before the processor is known: compiled for any i386 and
  # kept out of the link-time optimisation.
  add_library(${name}_entry OBJECT ${PROJECT_SOURCE_DIR}/app/processor_entry.cpp)
  set_target_properties(${name}_entry PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  # The program: the SSE2 copy, the entry and the portable copy.
  add_executable(${name} ${tarn_engine_sources} ${main_source} ${ARGN} $<TARGET_OBJECTS:${name}_entry> ${copy})
  target_compile_options(${name} PRIVATE ${tarn_sse2_flags})
  target_link_options(${name} PRIVATE ${tarn_sse2_flags})
  target_compile_definitions(${name} PRIVATE main=TarnMainSse2)
  target_link_libraries(${name} PRIVATE ${tarn_system_libraries})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # The partial link reads the portable objects: they are built first.
  add_dependencies(${name} ${name}_portable_objects)
endfunction()
