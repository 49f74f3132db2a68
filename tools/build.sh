#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's commands. Each installs what is missing, configures and builds first.
#   run         start Kurvex
#   test        build and run every test with ctest
#   sanitize    the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz        build the libFuzzer targets with clang and run each for FUZZ_SECONDS (30)
#   bench       the calculation benchmark, then keystroke, start-up and memory figures,
#               and start-up and memory against the bare-Qt floor on a private Xvfb
#   screenshot  render the window under Xvfb to docs/kurvex.png, and at 200 % to docs/kurvex-200.png
#   deb         build the Debian package with cpack and check it with lintian
#   web         the page: the engine in WebAssembly (Emscripten) and the page's script,
#               into build-web/site/
#   serve       serve build-web/site/ on http://127.0.0.1:8080
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

case "${1:-}" in
  web | serve) bash tools/deps.sh web ;;
  *) bash tools/deps.sh ;;
esac

# KURVEX_WERROR=ON (as .ci/run sets it) makes every warning an error.
configure() { # build-dir cmake-args...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKURVEX_WERROR="${KURVEX_WERROR:-OFF}" "$@" >/dev/null
}

cmd=${1:-}
case "$cmd" in
  run)
    configure build
    cmake --build build -j "$jobs" --target kurvex
    exec ./build/app/kurvex
    ;;
  test)
    configure build
    cmake --build build -j "$jobs"
    ctest --test-dir build -j "$jobs" --output-on-failure
    ;;
  sanitize)
    # GCC's: the Python tests preload its sanitizer runtimes into the interpreter.
    configure build-asan -DCMAKE_CXX_COMPILER=g++ -DKURVEX_SANITIZE=ON -DKURVEX_BENCH=OFF
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      KURVEX_SESSION_ACTIONS=${KURVEX_SESSION_ACTIONS:-3000} \
      ctest --test-dir build-asan -j "$jobs" --output-on-failure
    ;;
  fuzz)
    configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKURVEX_FUZZ=ON -DKURVEX_UI=OFF -DKURVEX_PYTHON=OFF \
      -DKURVEX_BENCH=OFF -DBUILD_TESTING=OFF
    cmake --build build-fuzz -j "$jobs"
    for target in build-fuzz/fuzz/fuzz_*; do
      [ -x "$target" ] || continue
      name=$(basename "$target")
      corpus=$(mktemp -d)
      cp -r "fuzz/corpus/$name/." "$corpus/"
      echo "== $name for ${FUZZ_SECONDS:-30} s"
      "$target" -max_total_time="${FUZZ_SECONDS:-30}" -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
      rm -rf "$corpus"
    done
    ;;
  bench)
    configure build-perf -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    cmake --build build-perf -j "$jobs" --target kurvex_bench_calc
    build-perf/bench/kurvex_bench_calc --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
    bash bench/measure.sh build-perf
    bash bench/calc_batch.sh build-perf
    bash bench/calc_beams.sh build-perf
    bash bench/calc_start.sh build-perf
    bash bench/floor.sh build-perf
    cmake --build build-perf -j "$jobs" --target kurvex_python
    PYTHONPATH=build-perf/python /usr/bin/python3 bench/bench_python.py
    ;;
  screenshot)
    configure build
    cmake --build build -j "$jobs" --target kurvex
    mkdir -p docs
    cmake --build build -j "$jobs" --target kurvex_screenshot
    # A screen's scale reaches Qt as Xft.dpi; -noreset keeps it after xrdb disconnects.
    for shot in 96:docs/kurvex.png 192:docs/kurvex-200.png; do
      xvfb-run -a -s "-screen 0 2048x1200x24 -dpi ${shot%%:*} -noreset" sh -c \
        "echo 'Xft.dpi: ${shot%%:*}' | xrdb -nocpp -merge && ./build/app/kurvex_screenshot ${shot#*:} 5 1"
    done
    ;;
  deb)
    configure build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKURVEX_BENCH=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr
    cmake --build build-release -j "$jobs"
    (cd build-release && cpack -G DEB)
    lintian --fail-on error build-release/kurvex_*.deb
    ;;
  web)
    # Debian's Emscripten needs its node modules (acorn) on a node that is not Debian's.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    emcmake cmake -S "$root" -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DKURVEX_UI=OFF \
      -DKURVEX_BENCH=OFF -DBUILD_TESTING=OFF -DKURVEX_WERROR="${KURVEX_WERROR:-OFF}" >/dev/null
    cmake --build build-web -j "$jobs" --target kurvex_web
    # The packages of package-lock.json; the browser is the system's, none is downloaded.
    (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    site=build-web/site
    rm -rf "$site" && mkdir -p "$site"
    cp web/index.html "$site/"
    cp build-web/web/kurvex-engine.js build-web/web/kurvex-engine.wasm "$site/"
    # For file://, where the page cannot fetch the .wasm: the same bytes as a script.
    { printf 'window.kurvexWasm="'; base64 -w0 build-web/web/kurvex-engine.wasm; printf '";\n'; } \
      >"$site/kurvex-engine.wasm.js"
    cp ui/pictures/icon.svg "$site/favicon.svg"
    (cd web && npx --no-install tsc --noEmit -p . &&
      npx --no-install esbuild src/main.ts --bundle --minify --format=iife --target=es2020 \
        --log-level=warning --outfile="../$site/app.js")
    echo "The page: $site/index.html (bash tools/build.sh serve for http://127.0.0.1:8080)"
    ;;
  serve)
    [ -f build-web/site/index.html ] || bash "$0" web
    echo "Serving build-web/site on http://127.0.0.1:8080 (Ctrl-C ends it)"
    exec /usr/bin/python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web/site
    ;;
  *)
    sed -n '3,14p' "$0"
    exit 2
    ;;
esac
