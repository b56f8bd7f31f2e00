#!/usr/bin/env bash
# Builds the fuzz harnesses of tests/fuzz with clang, libFuzzer and the address and
# undefined-behaviour sanitizers into ./build-fuzz, then runs each for the given seconds
# (default 60), one after the other on one core, and prints the executions of each.
#
#   bash scripts/fuzz.sh [seconds] [harness ...]     e.g. bash scripts/fuzz.sh 120 IniFileFuzz
#
# Each harness starts from its committed corpus (tests/fuzz/corpus/<harness>/) and keeps what it
# finds outside the repository, in $FUZZ_WORK_DIR (default ~/.cache/vonabel-fuzz)/<harness>/:
# corpus/ the new entries, crash-*, leak-*, timeout-* the failing inputs. A failing input, once
# mended, goes into the committed corpus so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
work="${FUZZ_WORK_DIR:-$HOME/.cache/vonabel-fuzz}"

bash scripts/install-packages.sh clang libclang-rt-dev

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DVONABEL_FUZZ=ON \
      ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER}
cmake --build build-fuzz --target fuzzers

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  mapfile -t harnesses < <(find tests/fuzz -mindepth 2 -maxdepth 2 -name '*Fuzz.cpp' -printf '%f\n' |
                           sed 's/\.cpp$//' | sort)
fi

export QT_QPA_PLATFORM=offscreen
status=0
summary=()
for h in "${harnesses[@]}"; do
  exe="build-fuzz/tests/fuzz/$h"
  if [ ! -x "$exe" ]; then
    echo "no harness $h" >&2
    status=1
    continue
  fi
  mkdir -p "$work/$h/corpus"
  args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$h/")
  dict=$(find tests/fuzz -name "$h.dict" | head -n 1)
  [ -n "$dict" ] && args+=(-dict="$dict")
  log="$work/$h/last-run.log"
  echo "== $h ($seconds s)"
  if "$exe" "${args[@]}" "$work/$h/corpus" "tests/fuzz/corpus/$h" >"$log" 2>&1; then
    result=ok
  else
    result="FAILED (see $log)"
    status=1
    tail -n 30 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  summary+=("$(printf '%-22s %12s runs %8s exec/s  %s' "$h" "${runs:-?}" "${rate:-?}" "$result")")
done

echo
printf '%s\n' "${summary[@]}"
exit $status
