#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench) and prints one table of medians against the
# speed and memory targets. Not part of the test run.
# Usage: scripts/bench.sh [repetitions of the core benchmarks, at least 2; default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${1:-7}
scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVARNELLE_TESTS=OFF >/dev/null
cmake --build build-bench --target core_bench gui_bench gui_peak_memory -j"$(nproc)" >build-bench/build.log 2>&1 ||
  { tail -n 30 build-bench/build.log; exit 1; }
export QT_QPA_PLATFORM=offscreen
args=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true)
{
  build-bench/bin/core_bench "${args[@]}" 2>/dev/null
  build-bench/bin/gui_bench "${args[@]}" 2>/dev/null
  build-bench/bin/gui_peak_memory 2>/dev/null | sed -n 's/.*peak RSS \([0-9.]*\) MiB.*/PEAK_RSS \1/p'
} | awk '
  function target(name) {
    if (name ~ /^BM_question/) return 8
    if (name ~ /^BM_home\// || name ~ /^BM_progress_screen\//) return 16
    if (name ~ /^BM_results(_new_words)?\/165/) return 100
    if (name ~ /^BM_results_wheel_step/) return 16
    if (name ~ /^BM_app_to_chooser/) return 150
    if (name ~ /^BM_progress_(load|save)$/) return 15
    if (name ~ /^BM_progress_load_record_save/) return 20
    return ""
  }
  BEGIN { printf "%-40s %12s %10s  %s\n", "benchmark", "median", "target", "within" }
  /_median/ {
    name = $1; sub(/_median$/, "", name); sub(/\/repeats:[0-9]+/, "", name)
    t = target(name); ms = ($3 == "us") ? $2 / 1000 : ($3 == "s" ? $2 * 1000 : $2)
    printf "%-40s %9.2f ms %10s  %s\n", name, ms, (t == "" ? "-" : t " ms"), (t == "" ? "(growth)" : (ms <= t ? "yes" : "NO"))
  }
  /^PEAK_RSS/ { printf "%-40s %8.1f MiB %10s  %s\n", "peak RSS, 165-question mock + results", $2, "120 MiB", ($2 <= 120 ? "yes" : "NO") }
'
