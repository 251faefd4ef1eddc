#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs it.
# Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DREKENREGEN_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$(nproc)" --target rekenregen_suites
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The ordinary run plays the full monkey and soak; instrumented code is several times slower,
# so here the monkey plays 10 000 actions and the soak 2 000 drills.
export REKENREGEN_MONKEY_ACTIONS=10000 REKENREGEN_SOAK_DRILLS=2000
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
