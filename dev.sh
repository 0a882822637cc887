#!/usr/bin/env bash
# Bumblesnoot developer commands.
#   ./dev.sh run                 install what is missing, build, install into build/stage, start from there
#   ./dev.sh test                install what is missing, then everything CI runs: the format check, the
#                                build with warnings as errors and every test, each fuzz target for 20 s,
#                                and the build and the tests again under ASan and UBSan
#   ./dev.sh test --quick [--sanitize]  build and run the tests only (the inner loop)
#   ./dev.sh build [--sanitize]  install what is missing and build only
#   ./dev.sh format-check        check every C++ file against .clang-format
#   ./dev.sh kill [N]            build, then kill N table writers (default 2000) and check each table left
#   ./dev.sh fuzz [SECONDS]      build the fuzz targets (clang, libFuzzer) and fuzz each for SECONDS (60)
# JOBS=N limits the parallel build and test jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales libinih-dev libarchive-dev libssl-dev libbenchmark-dev
  libfluidsynth-dev timgm6mb-soundfont fonts-liberation
  xvfb xauth x11-utils openbox imagemagick xdotool poppler-utils desktop-file-utils appstream lintian
  clang libclang-rt-dev)

# apt-get waits for dpkg's lock with DPkg::Lock::Timeout, but not for the lock
# on the package lists that a running "apt-get update" holds: retry on that.
APT_WAIT=300
apt_update() {
  local waited=0 out
  until out=$("$@" apt-get -o DPkg::Lock::Timeout="$APT_WAIT" update -qq 2>&1); do
    if ! grep -q 'Could not get lock' <<<"$out" || [ "$waited" -ge "$APT_WAIT" ]; then
      printf '%s\n' "$out" >&2
      return 1
    fi
    [ "$waited" -eq 0 ] && echo "Waiting for the package manager, busy elsewhere..."
    sleep 5
    waited=$((waited + 5))
  done
}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  apt_update "${sudo[@]}"
  # Through env: sudo drops the caller's environment.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout="$APT_WAIT" install -y -qq "${missing[@]}"
}

SANITIZE=OFF
QUICK=
COUNT=
for arg in "${@:2}"; do
  case "$arg" in
    [0-9]*) COUNT="$arg" ;;
    --sanitize) SANITIZE=ON ;;
    --quick) QUICK=1 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done
JOBS=${JOBS:-$(nproc)}

# build_dir SANITIZE: the build folder of the plain or the sanitizer build.
build_dir() { if [ "$1" = ON ]; then echo build-asan; else echo build; fi; }
BUILD_DIR=$(build_dir "$SANITIZE")

# build [SANITIZE]
build() {
  local sanitize=${1:-$SANITIZE}
  install_missing
  cmake -S . -B "$(build_dir "$sanitize")" -G Ninja -DBSX_SANITIZE="$sanitize" >/dev/null
  cmake --build "$(build_dir "$sanitize")" -j "$JOBS"
}

# run_tests SANITIZE: every test of that build, headless.
run_tests() {
  local env=(QT_QPA_PLATFORM=offscreen)
  [ "$1" = ON ] && env+=(ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1)
  env "${env[@]}" ctest --test-dir "$(build_dir "$1")" --output-on-failure -j "$JOBS"
}

format_check() {
  git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
}

# The fuzz targets live in a build of their own: clang, libFuzzer, ASan and UBSan.
FUZZ_DIR=build-fuzz
# fuzz_build SECONDS: each fuzz test fuzzes its target for SECONDS.
fuzz_build() {
  cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBSX_FUZZ=ON -DBSX_WERROR=OFF -DBSX_FUZZ_SECONDS="$1" >/dev/null
  cmake --build "$FUZZ_DIR" -j "$JOBS" --target fuzz_all
}

# Fuzzes every target at once; fails on any finding.
fuzz_run() {
  local rc=0
  rm -rf "$FUZZ_DIR/fuzz/logs" "$FUZZ_DIR/fuzz/findings"
  ctest --test-dir "$FUZZ_DIR" -L fuzz --output-on-failure -j "$JOBS" || rc=$?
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
    if [ -n "$QUICK" ]; then
      build
      run_tests "$SANITIZE"
      exit
    fi
    [ "$SANITIZE" = ON ] && { echo "test runs the sanitizer tests itself; --sanitize goes with --quick" >&2; exit 2; }
    install_missing
    format_check
    build OFF
    run_tests OFF
    fuzz_build 20
    fuzz_run
    build ON
    run_tests ON
    ;;
  build)
    build
    ;;
  format-check)
    install_missing
    format_check
    ;;
  kill)
    build
    "$BUILD_DIR/tests/kill/test_kill" "${COUNT:-2000}"
    ;;
  fuzz)
    install_missing
    fuzz_build "${COUNT:-60}"
    fuzz_run
    ;;
  *)
    sed -n '2,12p' "$0"
    exit 2
    ;;
esac
