#!/usr/bin/env bash
# Ostrel's developer entry point.
#   ./dev.sh run    install what is missing, build (release) and start Ostrel
#   ./dev.sh test   install what is missing, build (sanitized) and run every test, then
#                   build the release program with the tests and run every test on it
#   ./dev.sh bench  build (release) and run the benchmarks
#   ./dev.sh soak [seconds]  build (sanitized) and play random editing runs for that long
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

build_packages=(build-essential cmake qtbase5-dev qtbase5-dev-tools zlib1g-dev fonts-dejavu-core)
test_packages=(poppler-utils locales gerbv)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {  # dir, extra cmake args...
    local dir=$1
    shift
    # A compiler cache, where the machine has one, makes rebuilds of several checkouts cheap.
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$top" -B "$dir" "${launcher[@]}" "$@" >/dev/null
}

# The program users run: optimised, no live counters. The tests are configured too, so
# that the suite runs on the very build the program comes from.
release_config=(-DCMAKE_BUILD_TYPE=Release -DOSTREL_LIVE_COUNTERS=OFF -DOSTREL_TESTS=ON -DOSTREL_BENCH=OFF)

case "${1:-}" in
run)
    install_missing "${build_packages[@]}"
    configure build/release "${release_config[@]}"
    cmake --build build/release --target ostrel -j "$jobs"
    # Ostrel finds its font and libraries below the working directory: the checkout.
    exec "$top/build/release/ostrel"
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DOSTREL_SANITIZE=ON -DOSTREL_SHARED_LIBS=ON -DOSTREL_BENCH=OFF
    cmake --build build/test -j "$jobs"
    (cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
    # The sanitizers' allocator never hands a freed block straight out again and changes
    # the timing: a fault that only the optimised program meets shows here.
    echo "== the suite on the release build"
    configure build/release "${release_config[@]}"
    cmake --build build/release -j "$jobs"
    cd build/release
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
    ;;
soak)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DOSTREL_SANITIZE=ON -DOSTREL_SHARED_LIBS=ON -DOSTREL_BENCH=OFF
    cmake --build build/test --target test_editor_random_editing -j "$jobs"
    # Seeds go on from OSTREL_SEED (default 1) until the time is up; a failure names its
    # seed, file and step, and OSTREL_SOAK_TRACE=1 prints every step.
    seconds=${2:-3600}
    # The same sanitizer options as the suite, so Qt's own leaks at exit are suppressed.
    OSTREL_SOAK_STEPS=${OSTREL_SOAK_STEPS:-3000} OSTREL_SOAK_SECONDS=$seconds \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1 \
        LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0 \
        QTEST_FUNCTION_TIMEOUT=$(((seconds * 2 + 1800) * 1000)) QT_QPA_PLATFORM=offscreen \
        build/test/tests/test_editor_random_editing soak
    ;;
bench)
    install_missing "${build_packages[@]}"
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF -DOSTREL_LIVE_COUNTERS=OFF
    cmake --build build/bench -j "$jobs"
    for b in build/bench/bench/bench_*; do
        [ -f "$b" ] && [ -x "$b" ] || continue
        echo "== $(basename "$b")"
        QT_QPA_PLATFORM=offscreen "$b"
    done
    ;;
*)
    echo "usage: $0 run|test|bench|soak [seconds]" >&2
    exit 2
    ;;
esac
