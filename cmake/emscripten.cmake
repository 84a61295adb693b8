# Browser build with emscripten (Debian: emscripten; run with node or in a
# page through the package in web/). Gives tarn.js and tarn.wasm, and with
# TARN_WEB_THREADS (the default) tarn.worker.js for emscripten's pthreads:
#   cmake -S . -B build/web-threads -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#   cmake -S . -B build/web-single  -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DTARN_WEB_THREADS=OFF
# The threaded build needs a host that shares memory between workers (a
# cross-origin isolated page, or Node); the other runs anywhere, on one
# thread shared with the worker's message loop.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE tarn_emscripten_root
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE tarn_em_config)
if(NOT tarn_em_config EQUAL 0 OR NOT EXISTS "${tarn_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
  set(tarn_emscripten_root /usr/share/emscripten)
endif()
include(${tarn_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
# The programs are tested in the package (web/), under Node and in a browser.
set(TARN_TESTS OFF CACHE BOOL "Build the unit and end-to-end tests")
