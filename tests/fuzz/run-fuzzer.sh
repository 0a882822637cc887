#!/usr/bin/env bash
# run-fuzzer.sh TARGET SEEDS WORK: fuzzes one libFuzzer target for
# BSX_FUZZ_SECONDS (default 20) on a working corpus grown from SEEDS in WORK.
# Any finding (a failed check, crash, leak, timeout, memory blow-up) fails the
# run; libFuzzer keeps its input in WORK/findings/. WORK/logs/ keeps the output.
set -euo pipefail
target=$1 seeds=$2 work=$3
name=$(basename "$target")
mkdir -p "$work/corpus/$name" "$work/findings" "$work/logs"
set +e
"$target" -max_total_time="${BSX_FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/findings/$name-" "$work/corpus/$name" "$seeds" >"$work/logs/$name.log" 2>&1
rc=$?
set -e
tail -n 30 "$work/logs/$name.log"
exit $rc
