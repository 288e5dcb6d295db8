#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build-fuzz/, or the folder in ZEMJS_FUZZ_BUILD)
# and runs each for a fixed time (FUZZ_SECONDS, default 60) on a copy of the seed
# corpus (fuzz/seeds/ and examples/*.js for the script targets, the example pages for
# the page target) with its dictionary. Fails on any finding: a
# crash, undefined behaviour, a timeout, running out of memory, or a leak. The findings
# are kept in the folder printed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEMJS_FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-2}

cmake -S "$root" -B "$build" -DZEMJS_FUZZ=ON -DZEMJS_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)" --target zemjs_fuzz_load zemjs_fuzz_eval zemjs_fuzz_page >/dev/null

work=$(mktemp -d)
# Refused allocations come back as null, which the engine must handle; one page may
# not take more than this for one block. Leaks are looked for after each new input.
export ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=64:detect_leaks=1:leak_check_at_exit=0:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

failed=0
for target in load eval page; do
    corpus=$work/$target-corpus
    findings=$work/$target-findings
    mkdir -p "$corpus" "$findings"
    if [ "$target" = page ]; then
        # A page prints what a browser shows; only the fuzzer's own lines are wanted.
        cp "$root"/examples/pages/*.html "$root"/examples/pages/tour/*.html "$root"/fuzz/page-seeds/* "$corpus"/
        dict=$root/fuzz/page.dict
        quiet=-close_fd_mask=3
    else
        cp "$root"/fuzz/seeds/* "$corpus"/
        cp "$root"/examples/*.js "$corpus"/ 2>/dev/null || true
        dict=$root/fuzz/zemjs.dict
        quiet=
    fi
    echo "fuzz/run-ci.sh: zemjs_fuzz_$target for ${seconds} s"
    # Every finding is written and fuzzing goes on, so one run shows them all.
    "$build/fuzz/zemjs_fuzz_$target" -max_total_time="$seconds" -fork="$jobs" $quiet \
        -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 -timeout=25 -rss_limit_mb=2560 \
        -dict="$dict" -artifact_prefix="$findings/" "$corpus" > "$work/$target.log" 2>&1 || true
    tail -n 3 "$work/$target.log"

    for finding in "$findings"/*; do
        [ -e "$finding" ] || continue
        name=$(basename "$finding")
        case $name in
        slow-unit-*) continue ;;  # slow but within the timeout: not a finding
        esac
        echo "fuzz/run-ci.sh: zemjs_fuzz_$target found $name"
        case $name in
        crash-*|leak-*)
            "$build/fuzz/zemjs_fuzz_$target" -timeout=25 "$finding" 2>&1 |
                grep -E 'ERROR|SUMMARY|#[0-9] |differs|whole:|pieces:' | head -n 24 || true ;;
        esac
        failed=1
    done
done

if [ "$failed" -ne 0 ]; then
    echo "fuzz/run-ci.sh: findings kept in $work"
    exit 1
fi
rm -rf "$work"
echo "fuzz/run-ci.sh: no findings"
