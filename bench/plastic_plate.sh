#!/usr/bin/env bash
# A quarter plate with a hole pulled into the plastic range, eight-node
# bricks, Von Mises with linear hardening under law 1 and law 8, 20
# increments with Newton iterations and the sparse direct solver, run by
# tavro and, when `ccx` is on the PATH, by CalculiX (*PLASTIC) on the same
# mesh; both write displacements and stresses once per converged increment.
#
#   bench/plastic_plate.sh [CASE...]
#
# CASE: p10k (32 x 20 x 4 bricks, 3,465 nodes, about 10,000 equations),
# p40k (56 x 32 x 6 bricks, 13,167 nodes, about 39,000 equations); default
# both. Environment: BENCH_CORE (the core every run is pinned to, default
# 1), BENCH_REPEAT (rounds: each round runs every program once, in turn;
# the fastest run of each is shown, default 1),
# BENCH_LAWS (default "1 8"), BENCH_DIR (work folder, default
# build/bench-plastic), BENCH_TAVRO (the program, default build/tavro, built
# here).
# Every run is one process on one core (OPENBLAS_NUM_THREADS=1,
# OMP_NUM_THREADS=1). Prints per run: wall time, peak resident memory,
# Newton iterations of the 20 increments, the x reaction of the pulled edge
# at the end, and for tavro the ratios to CalculiX and the reaction's
# relative difference.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
core="${BENCH_CORE:-1}"
repeat="${BENCH_REPEAT:-1}"
laws="${BENCH_LAWS:-1 8}"
work="${BENCH_DIR:-$root/build/bench-plastic}"
tavro="${BENCH_TAVRO:-}"
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(p10k p40k)

source "$root/bench/timed.sh"
# A program given by a relative path is run from the case folders.
if [ -z "$tavro" ]; then build_tavro; else tavro="$(realpath "$tavro")"; fi
mkdir -p "$work"
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1

mesh_of() {
  case "$1" in
    p10k) echo "32 20 4" ;;
    p40k) echo "56 32 6" ;;
    *) echo "unknown case $1" >&2; exit 2 ;;
  esac
}

printf '%-5s %-9s %9s %9s %6s %15s   %s\n' case program "wall s" "peak MB" iters "reaction" "ratios time / memory, reaction difference"
rounds="$repeat"
repeat=1
for c in "${cases[@]}"; do
  read -r -a mesh <<<"$(mesh_of "$c")"
  dir="$work/$c"
  mkdir -p "$dir"
  have_ccx=""
  if command -v ccx >/dev/null; then
    have_ccx=1
    rm -rf "$dir/ccx"; mkdir -p "$dir/ccx"
    python3 "$root/bench/make_plate.py" "${mesh[@]}" 1 "$dir/unused.dts" "$dir/ccx/ccx.inp"
  fi
  for law in $laws; do
    rm -rf "$dir/law$law"; mkdir -p "$dir/law$law"
    python3 "$root/bench/make_plate.py" "${mesh[@]}" "$law" "$dir/law$law/model.dts"
  done
  # One run of each program per round, the programs in turn.
  for _ in $(seq "$rounds"); do
    if [ -n "$have_ccx" ]; then
      timed "$dir/ccx" sh -c 'rm -f ccx.dat ccx.frd ccx.sta ccx.cvg; exec ccx -i ccx'
      keep_best "$c/ccx"
    fi
    for law in $laws; do
      # The output files go beside the data file: clear them between rounds.
      timed "$dir/law$law" sh -c 'rm -f model.mec.* model.post.* model.arc model.A? fort.*; FOR005=model.dts exec "$0"' "$tavro"
      keep_best "$c/law$law"
    done
  done
  ccx_wall=""
  if [ -n "$have_ccx" ]; then
    ccx_wall="${best_wall[$c/ccx]}"; ccx_mem="${best_mem[$c/ccx]}"
    ccx_iter=$(grep -c '^ iteration ' "$dir/ccx/out.txt" || true)
    ccx_reac=$(awk '/total force/ {getline; getline; r = $1} END {print r}' "$dir/ccx/ccx.dat")
    printf '%-5s %-9s %9.2f %9d %6d %15s\n' "$c" CalculiX "$ccx_wall" "$ccx_mem" "$ccx_iter" "$ccx_reac"
  fi
  for law in $laws; do
    run="$dir/law$law"
    if ! grep -q "END OF ANALYSIS" "$run/model.mec.log"; then
      echo "  the run did not end normally: see $run" >&2
      continue
    fi
    wall="${best_wall[$c/law$law]}"; mem="${best_mem[$c/law$law]}"
    # The console's progress line of every iteration (iteration 0 opens the run).
    iter=$(grep -ao 'ITER : *[0-9]*' "$run/out.txt" | grep -vc 'ITER : *0$' || true)
    reac=$(python3 "$root/bench/make_plate.py" reaction "${mesh[@]}" "$run/model.mec.sal")
    line=$(printf '%-5s %-9s %9.2f %9d %6d %15s' "$c" "law $law" "$wall" "$mem" "$iter" "$reac")
    if [ -n "$ccx_wall" ]; then
      line+=$(awk -v w="$wall" -v m="$mem" -v cw="$ccx_wall" -v cm="$ccx_mem" -v r="$reac" -v cr="$ccx_reac" \
        'BEGIN {d = (r - cr) / cr; if (d < 0) d = -d; printf "   %.2fx / %.2fx, %.1e", w / cw, m / cm, d}')
    fi
    echo "$line"
  done
done
