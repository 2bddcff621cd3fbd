#!/usr/bin/env bash
# Installs what is missing, builds Pellux with its tests and runs them all: unit, widget (offscreen)
# and end-to-end (each on its own Xvfb desktop with openbox and a private session bus).
# Then the same suite runs once more, built with AddressSanitizer and UndefinedBehaviorSanitizer in
# its own folder: any report fails the run. PELLUX_SANITIZE_PASS=0 leaves that pass out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build run test

configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLUX_BUILD_TESTS=ON -DPELLUX_WERROR=ON "${@:2}" >/dev/null
  cmake --build "$1"
}

configure build-test
ctest --test-dir build-test --output-on-failure --parallel 2 --timeout 900 "$@"

[ "${PELLUX_SANITIZE_PASS:-1}" = 1 ] || exit 0
configure build-asan -DPELLUX_SANITIZE=ON
# Reports are kept after the run, named after the program and its PID.
reports=$PWD/build-asan/sanitizer-reports
rm -rf "$reports" && mkdir -p "$reports"
status=0
# Leaks are not checked: Qt and the font libraries keep what they allocate until exit on purpose.
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:log_exe_name=1:log_path=$reports/asan" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_exe_name=1:log_path=$reports/ubsan" \
  ctest --test-dir build-asan --output-on-failure --parallel 2 --timeout 900 "$@" || status=$?
if compgen -G "$reports/*" >/dev/null; then
  for report in "$reports"/*; do
    echo "Sanitizer report $(basename "$report"):" >&2
    cat "$report" >&2
  done
  status=1
fi
exit $status
