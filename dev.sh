#!/usr/bin/env bash
# Bumblesnoot developer commands.
#   ./dev.sh run                 install what is missing, build, install into build/stage, start from there
#   ./dev.sh test [--sanitize]   install what is missing, build, run every test headless
#   ./dev.sh build [--sanitize]  install what is missing and build only
#   ./dev.sh format-check        check every C++ file against .clang-format
#   ./dev.sh kill [N]            build, then kill N table writers (default 2000) and check each table left
#   ./dev.sh fuzz [SECONDS]      build the fuzz targets (clang, libFuzzer) and fuzz each for SECONDS (60)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-svg-dev libinih-dev libarchive-dev libssl-dev libbenchmark-dev
  libfluidsynth-dev timgm6mb-soundfont fonts-liberation
  xvfb xauth x11-utils openbox imagemagick xdotool poppler-utils desktop-file-utils appstream lintian
  clang libclang-rt-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  # Through env: sudo drops the caller's environment.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

SANITIZE=OFF
BUILD_DIR=build
COUNT=
for arg in "${@:2}"; do
  case "$arg" in
    [0-9]*) COUNT="$arg" ;;
    --sanitize) SANITIZE=ON; BUILD_DIR=build-asan ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

build() {
  install_missing
  cmake -S . -B "$BUILD_DIR" -G Ninja -DBSX_SANITIZE="$SANITIZE" >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# The fuzz targets live in a build of their own: clang, libFuzzer, ASan and UBSan.
FUZZ_DIR=build-fuzz
fuzz_build() {
  cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBSX_FUZZ=ON -DBSX_WERROR=OFF >/dev/null
  cmake --build "$FUZZ_DIR" -j "$(nproc)" --target fuzz_all
}

# Fuzzes every target for $1 seconds at once; fails on any finding.
fuzz_run() {
  local rc=0
  rm -rf "$FUZZ_DIR/fuzz/logs" "$FUZZ_DIR/fuzz/findings"
  BSX_FUZZ_SECONDS="$1" ctest --test-dir "$FUZZ_DIR" -L fuzz --output-on-failure -j "$(nproc)" \
    --timeout "$(($1 + 300))" || rc=$?
  for log in "$FUZZ_DIR"/fuzz/logs/*.log; do
    printf '%-22s %s\n' "$(basename "$log" .log)" \
      "$(grep -E '^Done [0-9]+ runs' "$log" | tail -n1) $(grep -c '^==[0-9]*==ERROR\|^FINDING' "$log") findings"
  done
  ls "$FUZZ_DIR"/fuzz/findings/ 2>/dev/null | sed 's/^/finding kept: /'
  return $rc
}

case "${1:-}" in
  run)
    build
    # Installed, the program lays out its per-user folder on the first start
    # and finds it afterwards, as it does from the desktop menu.
    cmake --install "$BUILD_DIR" --prefix "$BUILD_DIR/stage" >/dev/null
    exec "$BUILD_DIR/stage/bin/bumblesnoot"
    ;;
  test)
    build
    export QT_QPA_PLATFORM=offscreen
    if [ "$SANITIZE" = ON ]; then
      export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
    fi
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
    if command -v clang++ >/dev/null; then
      fuzz_build
      fuzz_run 20
    fi
    ;;
  build)
    build
    ;;
  format-check)
    install_missing
    git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
    ;;
  kill)
    build
    "$BUILD_DIR/tests/kill/test_kill" "${COUNT:-2000}"
    ;;
  fuzz)
    install_missing
    fuzz_build
    fuzz_run "${COUNT:-60}"
    ;;
  *)
    sed -n '2,7p' "$0"
    exit 2
    ;;
esac
