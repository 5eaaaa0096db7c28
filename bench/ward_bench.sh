#!/usr/bin/env bash
# The application at a ward's sizes in the real window under Xvfb, beside the
# engine's floor (bare_window) in the same run. For each size: one generated
# database, then LAUNCHES starts of the application, each followed by one
# start of the bare window, interleaved so that both see the same machine.
# Usage: ward_bench.sh BUILD_DIR
# WARD_SIZES, WARD_LAUNCHES, WARD_ROUNDS, WARD_TRANSFERS and WARD_BEFORE
# change the plan.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/smoke/x_session.sh"
build=$(cd "${1:-build}" && pwd)
sizes=${WARD_SIZES:-2000 20000 100000}
launches=${WARD_LAUNCHES:-3}
rounds=${WARD_ROUNDS:-3}
transfers=${WARD_TRANSFERS:-5}
# Another build's bench folder (say, before a change): its application runs
# beside this one's in every launch.
before=${WARD_BEFORE:-}
WAIT_SECONDS=600

for program in ward_db ward_window bare_window; do
  [[ -x $build/bench/$program ]] || fail "$build/bench/$program is missing; build first"
done

start_session
export TZ=UTC
profile=com.kelvo.quel-brin
results=$SESSION_DIR/ward

now_ms() { date +%s%3N; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
load_before=$(load)

# run_window NAME TITLE PROGRAM ARGS...: one start with its memory sampled;
# leaves NAME.log (the marks), NAME.t0 and NAME.mem.
run_window() {
  local name=$1 title=$2
  shift 2
  now_ms >"$name.t0"
  start_app "$name.log" "$@"
  node "$here/tree_memory.mjs" "$APP_PID" "$name.mem" &
  local sampler=$!
  wait_line "$name.log" '^MARK .*"step":"\(done\|failed\)"'
  grep -q '^MARK .*"step":"failed"' "$name.log" && fail "$name: $(grep '"step":"failed"' "$name.log")"
  cp "$name.mem" "$name.end"
  if [[ $title == Halvorn ]]; then
    close_and_expect_exit_0 "$(wait_window "$title")"
  else
    # The bare window closes itself after its last mark.
    wait "$APP_PID" || fail "$name: the bare window ended with an error"
    APP_PID=
  fi
  wait "$sampler" || true
}

# start_app_fresh NAME BENCH_DIR: the application from BENCH_DIR on a fresh
# copy of the file and a fresh web profile, so every start is a first start.
start_app_fresh() {
  rm -rf "${XDG_CONFIG_HOME:?}/$profile" "${XDG_DATA_HOME:?}/$profile" "${XDG_CACHE_HOME:?}/$profile"
  mkdir -p "$XDG_CONFIG_HOME/$profile"
  cp "$dir/quel_brin.db" "$XDG_CONFIG_HOME/$profile/quel_brin.db"
  QB_BENCH_PLAN=$plan run_window "$dir/$1-$launch" Halvorn "$2/ward_window"
}

for size in $sizes; do
  dir=$results/$size
  mkdir -p "$dir"
  "$build/bench/ward_db" "$size" "$dir" >"$dir/plan.json" || fail "ward_db $size failed"
  echo "ward: $size check records: $(cat "$dir/plan.json")" >&2
  plan=$(ROUNDS=$rounds node -e 'const p = JSON.parse(require("fs").readFileSync(0, "utf8"));
    p.rounds = Number(process.env.ROUNDS); process.stdout.write(JSON.stringify(p));' <"$dir/plan.json")
  for launch in $(seq "$launches"); do
    [[ -n $before ]] && start_app_fresh before "$before"
    start_app_fresh app "$build/bench"
    run_window "$dir/bare-$launch" floor "$build/bench/bare_window" "$dir/list.json" "$transfers"
    echo "ward: $size check records, launch $launch of $launches done" >&2
  done
done

node "$here/ward_table.mjs" "$results" $sizes
echo
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), \
$(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo); load average (1, 5, 15 min) \
before: $load_before, after: $(load); $launches launches of $rounds rounds, $transfers bare transfers each."
