#!/bin/sh
# Builds the engine twice with emscripten (with threads, and on one thread
# for pages without shared memory) in the repository's build folder and
# copies the programs into dist/, with the benchmark for the tests.
#   JOBS=n  the build's parallelism (default 4)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
jobs=${JOBS:-4}
# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
command -v emcmake >/dev/null 2>&1 || { echo "build.sh: emscripten is not installed (Debian: apt-get install emscripten)" >&2; exit 1; }
for kind in threads single; do
  if [ "$kind" = threads ]; then flag=ON; else flag=OFF; fi
  folder="$root/build/web-$kind"
  cmake -S "$root" -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/emscripten.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTARN_WEB_THREADS=$flag >/dev/null
  cmake --build "$folder" -j "$jobs" --target tarn bench >/dev/null
  mkdir -p "$here/dist/$kind" "$here/dist/bench-$kind"
  for file in tarn.js tarn.wasm tarn.worker.js; do
    [ -f "$folder/$file" ] && cp "$folder/$file" "$here/dist/$kind/"
  done
  for file in bench.js bench.wasm bench.worker.js; do
    [ -f "$folder/tools/$file" ] && cp "$folder/tools/$file" "$here/dist/bench-$kind/"
  done
done
cp "$root/LICENSE" "$here/LICENSE"
echo "build.sh: dist/threads and dist/single built"
