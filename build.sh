#!/usr/bin/env bash
# Set-up and build entry point.
#   ./build.sh run          build, write the sample game, play it
#   ./build.sh test         build and run the tests
#   ./build.sh sanitize     tests under AddressSanitizer + UBSan
#   ./build.sh tsan [all]   threading tests (all: every test) under ThreadSanitizer
#   ./build.sh fuzz [SECS]  every fuzz target for SECS seconds (default 30)
#   ./build.sh bench        the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
JOBS=$(nproc 2>/dev/null || echo 4)

need_packages() {
  local missing=0
  for p in cmake ninja-build clang libgtest-dev libbenchmark-dev libsdl2-dev libsdl2-ttf-dev \
           libpng-dev libjpeg-dev zlib1g-dev libvorbis-dev libfluidsynth-dev \
           fonts-ipafont-gothic timgm6mb-soundfont nlohmann-json3-dev libpixman-1-dev xvfb; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing=1
  done
  if [ "$missing" = 1 ]; then bash .ci/run --install-only; fi
}

configure() {  # dir [cmake args...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

run_tests() {  # dir [ctest args...]
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j "$JOBS" "$@"
}

cmd=${1:-test}
case "$cmd" in
  test)
    need_packages
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$JOBS"
    run_tests build
    ;;
  sanitize)
    need_packages
    configure build-asan -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON
    cmake --build build-asan -j "$JOBS"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build-asan
    ;;
  tsan)
    need_packages
    configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_TSAN=ON
    cmake --build build-tsan -j "$JOBS"
    if [ "${2:-}" = all ]; then
      TSAN_OPTIONS=halt_on_error=1 run_tests build-tsan
    else
      TSAN_OPTIONS=halt_on_error=1 run_tests build-tsan -L threads
    fi
    ;;
  fuzz)
    need_packages
    secs=${2:-30}
    configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-fuzz -j "$JOBS"
    for f in build-fuzz/fuzz/fuzz_*; do
      [ -x "$f" ] || continue
      echo "--- $(basename "$f") for ${secs}s"
      corpus="build-fuzz/corpus/$(basename "$f")"
      mkdir -p "$corpus"
      "$f" -max_total_time="$secs" -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
    done
    ;;
  bench)
    need_packages
    configure build-bench -DCMAKE_BUILD_TYPE=Release
    cmake --build build-bench -j "$JOBS"
    for b in build-bench/bench/bench_*; do [ -x "$b" ] && "$b"; done
    ;;
  run)
    need_packages
    configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$JOBS"
    build/tools/gamedata make-sample build/sample
    if [ ! -x build/app/game ]; then
      echo "The sample game is in build/sample; the player is not built yet (see README.md)." >&2
      exit 1
    fi
    build/app/game build/sample
    ;;
  *)
    echo "usage: $0 run|test|sanitize|tsan [all]|fuzz [secs]|bench" >&2
    exit 2
    ;;
esac
