#!/usr/bin/env bash
# Large linear elastic cantilevers, one increment, solved by tavro with the
# sparse direct solver (KSOLV 6) and the band Cholesky solver (KSOLV 4), and
# by CalculiX on the same mesh when `ccx` is on the PATH.
#
#   bench/large_cantilever.sh [CASE...]
#
# CASE: 3d22k (60x10x10 bricks, 21,780 equations), 3d87k (100x16x16 bricks,
# 86,700 equations), 2d22k (200x54 quadrilaterals, 21,890 equations), 2d87k
# (400x108 quadrilaterals, 87,200 equations); default: all four.
# Environment: BENCH_CORE (the core every run is pinned to, default 1),
# BENCH_REPEAT (rounds: each round runs every program once, in turn; the
# fastest run of each is shown, default 3),
# BENCH_SOLVERS (default "6 4"), BENCH_DIR (work folder, default build/bench),
# BENCH_THREADS (default "1"; e.g. "1 8" also runs the sparse solver with
# 8 threads), BENCH_CORES (the cores of a threaded run, default 0 to
# threads - 1), BENCH_BLAS_DIR (a threaded OpenBLAS's folder, default
# /usr/lib/x86_64-linux-gnu/openblas-pthread, the one of Debian's
# libopenblas0-pthread; taken first through LD_LIBRARY_PATH where it exists).
# Every run but the threaded ones is one process on one core: tavro, MUMPS
# and OpenBLAS are single-threaded (OPENBLAS_NUM_THREADS=1,
# OMP_NUM_THREADS=1). A threaded run sets both to its thread count: the
# sparse solver splits a large positive definite system into parts solved
# in parallel (2, 4 or 8 parts) and the separators above them, each
# factorised dense by a threaded BLAS (if there is one) on the threads of
# the parts below it; its sums end in other last bits.
# Prints per run: wall time, peak resident memory, the summary of computing
# times of the log; for CalculiX its wall time and memory and the ratios.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
core="${BENCH_CORE:-1}"
threads="${BENCH_THREADS:-1}"
blas_dir="${BENCH_BLAS_DIR:-/usr/lib/x86_64-linux-gnu/openblas-pthread}"
repeat="${BENCH_REPEAT:-3}"
solvers="${BENCH_SOLVERS:-6 4}"
work="${BENCH_DIR:-$root/build/bench}"
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(3d22k 3d87k 2d22k 2d87k)

source "$root/bench/timed.sh"
build_tavro
mkdir -p "$work"
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
if [ "$threads" != 1 ] && [ ! -d "$blas_dir" ]; then
  echo "no threaded OpenBLAS in $blas_dir (BENCH_BLAS_DIR): the separators get one thread each" >&2
fi

mesh_of() {
  case "$1" in
    3d22k) echo "3d 60 10 10" ;;
    3d87k) echo "3d 100 16 16" ;;
    2d22k) echo "2d 200 54" ;;
    2d87k) echo "2d 400 108" ;;
    *) echo "unknown case $1" >&2; exit 2 ;;
  esac
}

printf '%-6s %-8s %9s %9s   %s\n' case solver "wall s" "peak MB" "log: total / matrices / solving / residual / I-O / other (s)"
rounds="$repeat"
repeat=1
for c in "${cases[@]}"; do
  read -r -a mesh <<<"$(mesh_of "$c")"
  dir="$work/$c"
  mkdir -p "$dir"
  have_ccx=""
  if command -v ccx >/dev/null; then
    have_ccx=1
    python3 "$root/bench/make_cantilever.py" "${mesh[@]}" 6 "$dir/unused.dts" "$dir/ccx.inp"
    mkdir -p "$dir/ccx"
    mv "$dir/ccx.inp" "$dir/ccx/"
  fi
  # The runs of the case: label, folder, cores, threads.
  labels=(); folders=(); cores=(); counts=()
  for k in $solvers; do
    for t in $threads; do
      # Threads serve the sparse solver only.
      if [ "$t" != 1 ] && [ "$k" != 6 ]; then continue; fi
      run="$dir/ksolv$k"; label="KSOLV $k"; cpus="$core"
      if [ "$t" != 1 ]; then
        run="$dir/ksolv${k}x$t"; label="KSOLV ${k}x$t"; cpus="${BENCH_CORES:-0-$((t - 1))}"
      fi
      rm -rf "$run"; mkdir -p "$run"
      python3 "$root/bench/make_cantilever.py" "${mesh[@]}" "$k" "$run/model.dts"
      labels+=("$label"); folders+=("$run"); cores+=("$cpus"); counts+=("$t")
    done
  done
  # One run of each program per round, the programs in turn.
  one_core="$core"
  for _ in $(seq "$rounds"); do
    if [ -n "$have_ccx" ]; then
      timed "$dir/ccx" ccx -i ccx
      keep_best "$c/ccx"
    fi
    for i in "${!labels[@]}"; do
      core="${cores[$i]}"
      t="${counts[$i]}"
      program=("$tavro")
      if [ "$t" != 1 ]; then
        program=(env OPENBLAS_NUM_THREADS="$t" OMP_NUM_THREADS="$t" LD_LIBRARY_PATH="$blas_dir" "$tavro")
      fi
      # The output files go beside the data file: clear them between rounds.
      timed "${folders[$i]}" sh -c 'rm -f model.mec.* model.post.* model.arc fort.*; FOR005=model.dts exec "$@"' sh "${program[@]}"
      keep_best "$c/${labels[$i]}"
    done
    core="$one_core"
  done
  ccx_wall=""
  if [ -n "$have_ccx" ]; then
    ccx_wall="${best_wall[$c/ccx]}"; ccx_mem="${best_mem[$c/ccx]}"
    printf '%-6s %-8s %9.2f %9d\n' "$c" CalculiX "$ccx_wall" "$ccx_mem"
  fi
  for i in "${!labels[@]}"; do
    run="${folders[$i]}"
    wall="${best_wall[$c/${labels[$i]}]}"; mem="${best_mem[$c/${labels[$i]}]}"
    times=$(awk '/TOTAL CPU TIME|COMPUTING MATRICES|SOLVING EQUATIONS|EVALUATING RESIDUAL|I\/O   OPERATIONS|OTHER OPERATIONS/ {
                   split($0, p, ":"); split(p[2], v, " "); printf "%s / ", v[1]}' "$run/model.mec.log")
    printf '%-6s %-8s %9.2f %9d   %s\n' "$c" "${labels[$i]}" "$wall" "$mem" "${times% / }"
    if ! grep -q "END OF ANALYSIS" "$run/model.mec.log"; then
      echo "  the run did not end normally: see $run" >&2
    fi
    if [ -n "$ccx_wall" ]; then
      awk -v w="$wall" -v m="$mem" -v cw="$ccx_wall" -v cm="$ccx_mem" \
        'BEGIN {printf "%-6s %-8s %9.2fx %8.2fx   (tavro / CalculiX)\n", "", "ratio", w / cw, m / cm}'
    fi
  done
done
