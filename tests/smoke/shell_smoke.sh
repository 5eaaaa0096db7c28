#!/usr/bin/env bash
# The shell in a real window: geometry, both channels, the GTK message boxes,
# browser storage across restarts, the navigation rule, and a clean close, also
# while SQL statements run that would never end; calls from frames of another
# origin.
# Usage: shell_smoke.sh SMOKE_HOST ARTIFACT_DIR
source "$(dirname "$0")/x_session.sh"
host=$1
artifacts=$2

start_session

# The message boxes are the GTK ones, titled with the product name.
answer_dialogs() {
  local question alert
  question=$(wait_window Zentrivo)
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  xdotool key --clearmodifiers alt+y
  wait_window_gone "$question"
  alert=$(wait_window Zentrivo)
  echo "$alert" >"$SESSION_DIR/alert"
}

run_once() {
  local runs=$1 broken=$2 log=$SESSION_DIR/run$1.log
  QB_SMOKE_EXPECT_RUNS=$runs QB_SMOKE_BREAK_FETCH=$broken start_app "$log" "$host"
  local id
  id=$(wait_window Halvorn)
  ((runs == 1)) && check_window_geometry "$id"
  answer_dialogs
  wait_line "$log" '^PAGE '
  grep -q '^PAGE OK' "$log" || fail "run $runs: $(grep '^PAGE' "$log")"
  grep '^PAGE OK' "$log"
  wait_line "$log" '^STILL HERE zentrivo://localhost/index.html'
  echo "run $runs: navigation to a foreign address refused"
  ((runs == 1)) && screenshot "$artifacts/smoke_shell.png"
  # The alert did not hold the page: its report came while the box was open.
  local alert
  alert=$(cat "$SESSION_DIR/alert")
  xwininfo -id "$alert" >/dev/null 2>&1 || fail "run $runs: the alert box closed by itself"
  xdotool windowactivate --sync "$alert" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  wait_window_gone "$alert"
  close_and_expect_exit_0 "$id"
  grep -q '^LOOP ENDED' "$log" || fail "run $runs: the event loop did not end normally"
}

# Statements that never end hold every pooled connection: a close must still
# end the program with 0, and leave the database whole and checkpointed.
run_stuck() {
  local log=$SESSION_DIR/stuck.log db=$XDG_CONFIG_HOME/com.kelvo.quel-brin/smoke.db
  QB_SMOKE_PAGE=stuck.html start_app "$log" "$host"
  local id
  id=$(wait_window Halvorn)
  wait_line "$log" '^STATEMENTS RUNNING'
  close_and_expect_exit_0 "$id"
  [[ $(sqlite3 "$db" 'PRAGMA integrity_check') == ok ]] || fail "the database is damaged after the close"
  [[ ! -s $db-wal ]] || fail "the write-ahead log was left with $(stat -c %s "$db-wal") bytes"
  [[ $(sqlite3 "$db" 'SELECT count(*) FROM kept') == 1 ]] || fail "the committed row is missing"
  echo "database after the close: whole, write-ahead log checkpointed, committed row kept"
}

# Frames of another origin try each route into the request channel: only the
# page's own invoke and a frame of the same origin may write a row.
run_frames() {
  local log=$SESSION_DIR/frames.log
  QB_SMOKE_PAGE=frames.html start_app "$log" "$host"
  local id
  id=$(wait_window Halvorn)
  wait_line "$log" '^FRAMES '
  local expected='FRAMES {"routes":["top invoke","same-origin invoke"]}'
  grep -qxF "$expected" "$log" || fail "calls from other documents ran: $(grep '^FRAMES' "$log")"
  echo "frames of another origin: no call ran (invoke, cors and no-cors fetch, form post)"
  close_and_expect_exit_0 "$id"
}

# Past the file-size limit a write fails as a database error: the program
# goes on answering, closes with 0, and the database keeps its committed row.
run_file_size() {
  local log=$SESSION_DIR/file_size.log db=$XDG_CONFIG_HOME/com.kelvo.quel-brin/file_size.db
  local expected='OVER LIMIT {"refused":"error returned from database: (code: 778) disk I/O error","rows":[{"n":1,"size":1}]}'
  QB_SMOKE_PAGE=file_size.html start_app "$log" prlimit --fsize=$((8 * 1024 * 1024)) -- "$host"
  local id
  id=$(wait_window Halvorn)
  wait_line "$log" '^OVER LIMIT '
  [[ $(grep '^OVER LIMIT ' "$log") == "$expected" ]] || fail "over the file-size limit: $(grep '^OVER LIMIT ' "$log")"
  grep '^OVER LIMIT ' "$log"
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the write over the file-size limit"
  close_and_expect_exit_0 "$id"
  [[ $(sqlite3 "$db" 'PRAGMA integrity_check') == ok ]] || fail "the database is damaged after the write over the limit"
  [[ $(sqlite3 "$db" 'SELECT n FROM kept') == 1 ]] || fail "the committed row is missing"
  echo "over the file-size limit: the write refused, the program went on, the database whole"
}

run_once 1 0
[[ -d $XDG_DATA_HOME/com.kelvo.quel-brin ]] || fail "no web profile under \$XDG_DATA_HOME/com.kelvo.quel-brin"
# Same profile: browser storage must remember the first run.
run_once 2 0
# The request channel fails: everything goes over the message fallback.
run_once 3 1
# Closing while statements run that never end.
run_stuck
run_frames
# A write over the file-size limit.
run_file_size
