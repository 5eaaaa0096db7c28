# Helpers for the real-window smoke tests: a private X server with a window
# manager, temporary HOME and XDG folders, and checks on the main window.
# Sourced by shell_smoke.sh and app_smoke.sh.
set -euo pipefail

WAIT_SECONDS=${WAIT_SECONDS:-90}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Temporary HOME and XDG folders, removed on exit with the X server.
start_session() {
  SESSION_DIR=$(mktemp -d /tmp/qb-smoke.XXXXXX)
  export HOME=$SESSION_DIR/home XDG_CONFIG_HOME=$SESSION_DIR/config
  export XDG_DATA_HOME=$SESSION_DIR/data XDG_CACHE_HOME=$SESSION_DIR/cache
  export XDG_RUNTIME_DIR=$SESSION_DIR/runtime
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export NO_AT_BRIDGE=1 LANG=C.UTF-8
  unset WAYLAND_DISPLAY

  local fd_file=$SESSION_DIR/display
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fd_file" >"$SESSION_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  trap stop_session EXIT
  local waited=0
  until [[ -s $fd_file ]]; do
    sleep 0.1
    waited=$((waited + 1))
    ((waited < 100)) || fail "Xvfb did not start"
  done
  export DISPLAY=:$(tr -d '\n' <"$fd_file")
  openbox --sm-disable >"$SESSION_DIR/openbox.log" 2>&1 &
  WM_PID=$!
  # The window manager is up once it has claimed the screen.
  waited=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    sleep 0.1
    waited=$((waited + 1))
    ((waited < 100)) || fail "openbox did not start"
  done
}

stop_session() {
  [[ -n ${APP_PID:-} ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n ${WM_PID:-} ]] && kill "$WM_PID" 2>/dev/null || true
  [[ -n ${XVFB_PID:-} ]] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  [[ -n ${SESSION_DIR:-} && ${KEEP_SESSION:-0} != 1 ]] && rm -rf "$SESSION_DIR"
  return 0
}

# start_app LOG PROGRAM ARGS... ; sets APP_PID
start_app() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  APP_PID=$!
}

# open_window LOG PROGRAM ARGS...: start_app, then the main window; sets
# WINDOW_ID (a variable, as $(...) would lose APP_PID in its subshell).
open_window() {
  start_app "$@"
  WINDOW_ID=$(wait_window Halvorn)
}

# open_page LOG PAGE [PREFIX...]: the smoke host ($SMOKE_HOST) on one of its
# pages, run under a command PREFIX if given (prlimit --fsize=N --).
open_page() {
  local log=$1 page=$2
  shift 2
  QB_SMOKE_PAGE=$page open_window "$log" "$@" "$SMOKE_HOST"
}

# check_database DB WHAT [QUERY EXPECTED]...: once the program has ended (WHAT
# says after what), DB is there with an empty write-ahead log, whole, and each
# QUERY prints EXPECTED.
check_database() {
  local db=$1 what=$2 result
  shift 2
  (($# % 2 == 0)) || fail "check_database: \"${*: -1}\" has no expected value"
  [[ -f $db ]] || fail "no database $db $what"
  # The log first: opening the database with sqlite3 would checkpoint it.
  [[ ! -s $db-wal ]] || fail "the write-ahead log of $db was left with $(stat -c %s "$db-wal") bytes $what"
  result=$(sqlite3 "$db" 'PRAGMA integrity_check' 2>&1) || true
  [[ $result == ok ]] || fail "the database $db is damaged $what: $result"
  while (($#)); do
    result=$(sqlite3 "$db" "$1" 2>&1) || true
    [[ $result == "$2" ]] || fail "$what, \"$1\" in $db gives \"$result\", not \"$2\""
    shift 2
  done
}

# The id of the visible window with exactly this title.
# A window that goes away during a search (the last run's) fails that search
# with BadWindow, so it is searched again.
wait_window() {
  local title=$1 id waited=0
  until id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1) && [[ -n $id ]]; do
    sleep 0.2
    waited=$((waited + 1))
    ((waited < WAIT_SECONDS * 5)) || fail "no window titled \"$title\" appeared"
  done
  echo "$id"
}

wait_window_gone() {
  local id=$1 waited=0
  while xwininfo -id "$id" >/dev/null 2>&1; do
    sleep 0.2
    waited=$((waited + 1))
    ((waited < WAIT_SECONDS * 5)) || fail "window $id did not go away"
  done
}

# wait_line FILE PATTERN: until a line of FILE matches.
wait_line() {
  local file=$1 pattern=$2 waited=0
  until grep -q -- "$pattern" "$file" 2>/dev/null; do
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before printing \"$pattern\": $(cat "$file")"
    sleep 0.2
    waited=$((waited + 1))
    ((waited < WAIT_SECONDS * 5)) || fail "no line \"$pattern\" in $file: $(cat "$file")"
  done
}

# resize_expect ID WIDTH HEIGHT EXPECTED: asks for a size, waits for EXPECTED.
resize_expect() {
  local id=$1 expected=$4 size waited=0
  xdotool windowsize "$id" "$2" "$3"
  until size=$(inner_size "$id") && [[ $size == "$expected" ]]; do
    sleep 0.1
    waited=$((waited + 1))
    ((waited < 50)) || fail "after asking for $2x$3 the inner size is $size, not $expected"
  done
}

inner_size() {
  xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# Inner size, the minimum-size hint, and that the window manager keeps it.
check_window_geometry() {
  local id=$1
  local size
  size=$(inner_size "$id")
  [[ $size == 1200x800 ]] || fail "inner size is $size, not 1200x800"
  xprop -id "$id" WM_NORMAL_HINTS | grep -q 'program specified minimum size: 900 by 600' ||
    fail "minimum size hint is not 900x600: $(xprop -id "$id" WM_NORMAL_HINTS)"
  xprop -id "$id" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32x32 icon"
  local actions
  actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
  for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE CLOSE; do
    [[ $actions == *_NET_WM_ACTION_${action}* ]] || fail "the window manager does not offer $action: $actions"
  done
  # Shrinking below the minimum stops at the minimum; growing works.
  resize_expect "$id" 400 300 900x600
  resize_expect "$id" 1300 900 1300x900
  resize_expect "$id" 1200 800 1200x800
  echo "window $id: 1200x800, minimum 900x600, icon 32x32, resizable, maximizable, minimizable, closable"
}

screenshot() {
  import -window root "$1" && echo "screenshot: $1"
}

# wait_app_end WHAT: until the program ends (after WHAT); sets APP_EXIT to its
# exit code.
wait_app_end() {
  local waited=0
  while kill -0 "$APP_PID" 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
    ((waited < WAIT_SECONDS * 5)) || fail "the program did not end after $1"
  done
  APP_EXIT=0
  wait "$APP_PID" || APP_EXIT=$?
  APP_PID=
}

# A close request through the window manager (WM_DELETE_WINDOW), then the
# program's exit code must be 0.
close_and_expect_exit_0() {
  local id=$1 started
  started=$(date +%s.%N)
  wmctrl -i -c "$id"
  wait_app_end "the close request"
  ((APP_EXIT == 0)) || fail "exit code $APP_EXIT after closing the window, not 0"
  echo "closed through the window manager: exit code 0 after $(awk "BEGIN {print $(date +%s.%N) - $started}") s"
}
