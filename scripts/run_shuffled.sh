#!/usr/bin/env bash
# Runs every test binary of a build whole, its tests in a shuffled order, so a test that leans
# on another's leftovers fails where it is written. The seed is printed; run again with
# SEED=<seed> to repeat the same order.
# Usage: scripts/run_shuffled.sh [BUILD_DIR]   (default build/dev)
set -uo pipefail
build=${1:-build/dev}
seed=${SEED:-$(( $(date +%s) % 99991 + 1 ))}
jobs=${JOBS:-8}
echo "shuffle seed: $seed (repeat with SEED=$seed $0 $build)"
mapfile -t binaries < <(find "$build/tests" -type f -name 'test_*' -perm -u+x | sort)
if [ ${#binaries[@]} -eq 0 ]; then
  echo "run_shuffled: no test binaries under $build/tests" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run_one() {
  local bin=$1 seed=$2 out=$3
  local name
  name=$(basename "$bin")
  # Each binary runs in its own folder, as CTest runs it.
  if (cd "$(dirname "$bin")" && "./$name" --gtest_shuffle --gtest_random_seed="$seed" \
        --gtest_brief=1 > "$out/$name.log" 2>&1); then
    echo "ok $name"
  else
    echo "FAILED $name"
  fi
}
export -f run_one
printf '%s\n' "${binaries[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seed" "$out" \
  > "$out/summary"
failed=$(grep '^FAILED' "$out/summary" | cut -d' ' -f2)
echo "shuffled: $(grep -c '^ok' "$out/summary") of ${#binaries[@]} binaries passed"
if [ -n "$failed" ]; then
  for name in $failed; do
    echo "== $name (seed $seed)"
    grep -E '^\[  FAILED|Failure|runtime error|ERROR: ' "$out/$name.log" | head -n 20
  done
  exit 1
fi
