# The browser build's settings (cmake/emscripten.cmake chooses emscripten).
#
# TARN_WEB_THREADS: emscripten's pthreads, with the engine's main on a
# thread of its own (PROXY_TO_PTHREAD) so that the worker's message loop
# stays free to hand over lines while it searches; without it one thread
# shared with that loop through Asyncify (platform/platform_web.cpp).
# TARN_WEB_SIMD: WebAssembly's 128-bit vector instructions, which the
# compiler may use where it vectorises. Off by default: the engine's 64-bit
# square sets gain nothing from them (the benchmark ran at the same speed
# with and without), and without them the program runs on browsers that
# lack them too.
#
#   tarn_web_program(NAME [MODULE])  link options for the program NAME; with
#                                    MODULE it is a factory (TarnModule) for
#                                    the package's worker, else a program run
#                                    by Node with its arguments (the bench)
option(TARN_WEB_THREADS "Browser build with threads (needs shared memory)" ON)
option(TARN_WEB_SIMD "Browser build with WebAssembly SIMD" OFF)

if(TARN_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()
if(TARN_WEB_SIMD)
  add_compile_options(-msimd128)
endif()

function(tarn_web_program name)
  # The first memory holds the input queue's static storage and the
  # transposition table at its default size (64 MiB), allocated at start-up;
  # a larger Hash grows it.
  set(options -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4294967296
              -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=1 -sENVIRONMENT=web,worker,node)
  if(TARN_WEB_THREADS)
    # Workers started with the module: the engine's thread and three search
    # helpers begin at once; more are made when Threads asks for them.
    list(APPEND options -sPROXY_TO_PTHREAD=1 -sPTHREAD_POOL_SIZE=4 -sDEFAULT_PTHREAD_STACK_SIZE=1048576)
  else()
    # The waits and the poll give the host's loop its turn (the only import
    # that unwinds the stack); the search's depth needs room to rewind.
    list(APPEND options -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144)
  endif()
  if("MODULE" IN_LIST ARGN)
    list(APPEND options -sMODULARIZE=1 -sEXPORT_NAME=TarnModule -sINVOKE_RUN=1
                        "-sEXPORTED_FUNCTIONS=_main,_tarn_input,_malloc,_free"
                        "-sEXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8")
  endif()
  target_link_options(${name} PRIVATE ${options})
endfunction()
