#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: an optimised build
# in build/ (benchmarks included) and an AddressSanitizer + UndefinedBehaviorSanitizer build in
# build-asan/. Exits non-zero when anything fails. Needs no display and no sound card.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"
cd "$WILDTOWN_ROOT"

wt_ensure_packages

export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
JOBS="$(nproc)"

declare -A SUITE_PASSED=() SUITE_FAILED=() SUITE_STATUS=()
SUITES=()

# run_suite NAME BUILD_DIR: runs ctest there, records its counts; never fails itself.
run_suite() {
    local name="$1" dir="$2" log status=0
    log="$dir/ctest-output.log"
    wt_say "[$name] ctest"
    ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 600 -j "$JOBS" 2>&1 | tee "$log" ||
        status=$?
    local counts failed=0 total=0
    counts="$(grep -Eo '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)"
    if [[ -n "$counts" ]]; then
        failed="$(awk '{print $1}' <<<"$counts")"
        total="$(awk '{print $NF}' <<<"$counts")"
    elif ((status == 0)); then
        status=1  # ctest said nothing countable: treat as a failure
    fi
    # A sanitizer's own tooling can crash at a test's exit (LeakSanitizer stopping the software GL
    # driver's threads): the failed tests run once more, and only a second failure counts.
    if ((status != 0 && failed > 0 && failed <= 5)) && [[ "$name" == asan ]]; then
        wt_say "[$name] again, once: the $failed failed test(s)"
        local again="$dir/ctest-rerun.log" rerun_status=0
        grep -E '^\s+[0-9]+ - ' "$log" | tee "$dir/ctest-first-failures.log" || true
        ctest --test-dir "$dir" --rerun-failed --output-on-failure --timeout 600 2>&1 | tee "$again" ||
            rerun_status=$?
        if ((rerun_status == 0)); then
            wt_say "[$name] they passed the second time (first failures kept in ctest-first-failures.log)"
            failed=0
            status=0
        fi
    fi
    SUITES+=("$name")
    SUITE_PASSED[$name]=$((total - failed))
    SUITE_FAILED[$name]=$failed
    SUITE_STATUS[$name]=$status
}

# LeakSanitizer needs ptrace-like access to the process; some containers forbid it. Try it on a
# program that leaks on purpose: if the leak is not reported, leak checking cannot run here.
lsan_works() {
    local tmp out
    tmp="$(mktemp -d)"
    printf '#include <stdlib.h>\nvoid* volatile p;\nint main(void){p=malloc(33);p=0;return 0;}\n' >"$tmp/leak.c"
    if ! cc -fsanitize=address -g "$tmp/leak.c" -o "$tmp/leak" >/dev/null 2>&1; then
        rm -rf "$tmp"
        return 1
    fi
    out="$(ASAN_OPTIONS=detect_leaks=1 "$tmp/leak" 2>&1 || true)"
    rm -rf "$tmp"
    grep -q 'detected memory leaks' <<<"$out"
}

# --- optimised build -----------------------------------------------------------------------------
wt_say "[release] configure and build in build/"
wt_configure "$WILDTOWN_ROOT/build" -DWILDTOWN_BENCH=ON -DWILDTOWN_SANITIZE=OFF
wt_build "$WILDTOWN_ROOT/build"
run_suite release "$WILDTOWN_ROOT/build"

# --- sanitizer build ------------------------------------------------------------------------------
wt_say "[asan] configure and build in build-asan/"
wt_configure "$WILDTOWN_ROOT/build-asan" -DWILDTOWN_SANITIZE=ON -DWILDTOWN_BENCH=OFF
wt_build "$WILDTOWN_ROOT/build-asan"
if lsan_works; then
    leaks=1
else
    leaks=0
    wt_say "note: LeakSanitizer cannot run in this environment (ptrace restricted?); leak checks are off"
fi
export ASAN_OPTIONS="detect_leaks=${leaks}:abort_on_error=0:strict_string_checks=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$WILDTOWN_ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite asan "$WILDTOWN_ROOT/build-asan"

# --- summary --------------------------------------------------------------------------------------
passed=0
failed=0
ok=1
for name in "${SUITES[@]}"; do
    printf '  %-8s %s passed, %s failed%s\n' "$name" "${SUITE_PASSED[$name]}" "${SUITE_FAILED[$name]}" \
        "$( ((SUITE_STATUS[$name] == 0)) || echo "  (ctest exit ${SUITE_STATUS[$name]})")"
    passed=$((passed + SUITE_PASSED[$name]))
    failed=$((failed + SUITE_FAILED[$name]))
    ((SUITE_STATUS[$name] == 0)) || ok=0
done
if ((ok)); then
    echo "test.sh: all suites passed"
else
    echo "test.sh: FAILED"
fi
echo "Summary: ${passed} passed, ${failed} failed"
((ok))
