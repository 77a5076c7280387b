#!/bin/sh
# run_one.sh BINARY CORPUS SECONDS: replays every stored input of CORPUS, then lets the fuzzer
# explore for SECONDS. New finds go to a scratch folder, so the stored corpus only grows by hand
# (an input that crashed is copied into it on purpose). A failure exits 1: the fuzzer's own code
# for it, 77, would read as "skipped" to ctest.
set -eu
bin=$1 corpus=$2 seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
exec_status=0
"$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -error_exitcode=1 -timeout_exitcode=1 \
    -artifact_prefix="$scratch/" "$scratch" "$corpus" || exec_status=$?
if [ "$exec_status" -ne 0 ]; then
    for f in "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/oom-* "$scratch"/leak-*; do
        [ -e "$f" ] && { echo "fuzz: input that failed, copied to $(pwd)/$(basename "$f")"; cp "$f" .; }
    done
fi
exit "$exec_status"
