# The helpers of the bench scripts (sourced; need $root, and timed also
# $core and $repeat).
#
# build_tavro: builds the program (Release, in build/, scripts/setup first)
# and sets tavro to it.
build_tavro() {
  "$root/scripts/setup"
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" -j 4 --target tavro >/dev/null
  tavro="$root/build/tavro"
}

# timed DIR COMMAND...: runs the command in DIR pinned to core $core, $repeat
# times, through /usr/bin/time -v; sets wall (s, the fastest run) and mem
# (MB, the largest peak resident memory). Where several programs are
# compared, run them in turn, one run each per round (repeat=1), and keep
# each one's best with keep_best: a slow spell of the machine then falls on
# all of them alike rather than on the runs of one.
timed() {
  local dir="$1"; shift
  wall=""; mem=0
  for _ in $(seq "$repeat"); do
    (cd "$dir" && /usr/bin/time -v -o time.txt taskset -c "$core" "$@" >out.txt 2>&1) || true
    local w m
    w=$(awk -F': ' '/Elapsed/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s}' "$dir/time.txt")
    m=$(awk -F': ' '/Maximum resident/ {printf "%d", $2 / 1024}' "$dir/time.txt")
    if [ -z "$wall" ] || awk -v a="$w" -v b="$wall" 'BEGIN {exit !(a < b)}'; then wall="$w"; fi
    if [ "$m" -gt "$mem" ]; then mem="$m"; fi
  done
}

# keep_best KEY: after a timed run, keeps KEY's fastest wall and largest
# peak so far in best_wall[KEY] and best_mem[KEY].
declare -A best_wall best_mem
keep_best() {
  local key="$1"
  if [ -z "${best_wall[$key]:-}" ] || awk -v a="$wall" -v b="${best_wall[$key]}" 'BEGIN {exit !(a < b)}'; then
    best_wall[$key]="$wall"
  fi
  if [ "$mem" -gt "${best_mem[$key]:-0}" ]; then best_mem[$key]="$mem"; fi
}
