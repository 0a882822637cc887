#!/usr/bin/env bash
# Bumblesnoot developer commands.
#   ./dev.sh run                 install what is missing, build, install into build/stage, start from there
#   ./dev.sh test [--sanitize]   install what is missing, build, run every test headless
#   ./dev.sh build [--sanitize]  install what is missing and build only
#   ./dev.sh format-check        check every C++ file against .clang-format
#   ./dev.sh kill [N]            build, then kill N table writers (default 2000) and check each table left
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-svg-dev libinih-dev libarchive-dev libssl-dev libbenchmark-dev
  libfluidsynth-dev timgm6mb-soundfont fonts-liberation
  xvfb xauth imagemagick xdotool poppler-utils desktop-file-utils appstream)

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
  *)
    sed -n '2,7p' "$0"
    exit 2
    ;;
esac
