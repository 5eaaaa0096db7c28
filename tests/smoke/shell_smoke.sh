#!/usr/bin/env bash
# The shell in a real window: geometry, both channels, the GTK message boxes,
# browser storage across restarts, the navigation rule, and a clean close, also
# while SQL statements run that would never end; calls from frames of another
# origin; calls cut off by a stop or a reload, which run once; the top
# document, which only the application's documents may be. A page whose web
# process is killed is loaded again; killed again at once, it is given up
# (exit code 101).
# Usage: shell_smoke.sh SMOKE_HOST ARTIFACT_DIR
source "$(dirname "$0")/x_session.sh"
SMOKE_HOST=$1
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
  QB_SMOKE_EXPECT_RUNS=$runs QB_SMOKE_BREAK_FETCH=$broken open_page "$log" index.html
  ((runs == 1)) && check_window_geometry "$WINDOW_ID"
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
  close_and_expect_exit_0 "$WINDOW_ID"
  grep -q '^LOOP ENDED' "$log" || fail "run $runs: the event loop did not end normally"
}

# Statements that never end hold every pooled connection: a close must still
# end the program with 0, and leave the database whole and checkpointed.
run_stuck() {
  local log=$SESSION_DIR/stuck.log db=$XDG_CONFIG_HOME/com.kelvo.quel-brin/smoke.db
  open_page "$log" stuck.html
  wait_line "$log" '^STATEMENTS RUNNING'
  close_and_expect_exit_0 "$WINDOW_ID"
  check_database "$db" "after the close" 'SELECT count(*) FROM kept' 1
  echo "database after the close: whole, write-ahead log checkpointed, committed row kept"
}

# Frames of another origin try each route into the request channel: only the
# page's own invoke and a frame of the same origin may write a row.
run_frames() {
  local log=$SESSION_DIR/frames.log
  open_page "$log" frames.html
  wait_line "$log" '^FRAMES '
  local expected='FRAMES {"routes":["top invoke","same-origin invoke"]}'
  grep -qxF "$expected" "$log" || fail "calls from other documents ran: $(grep '^FRAMES' "$log")"
  echo "frames of another origin: no call ran (invoke, cors and no-cors fetch, form post)"
  close_and_expect_exit_0 "$WINDOW_ID"
}

# Calls cut off on their way back, by window.stop() during a slow write and by
# reloads during writes: each ran once, and the stopped one rejects.
run_cut_off() {
  local log=$SESSION_DIR/once.log db=$XDG_CONFIG_HOME/com.kelvo.quel-brin/once.db
  local expected='ONCE {"stopped":{"outcome":"rejected","rows":1},"twice":[]}'
  open_page "$log" once.html
  wait_line "$log" '^ONCE '
  [[ $(grep '^ONCE ' "$log") == "$expected" ]] || fail "calls cut off: $(grep '^ONCE ' "$log")"
  close_and_expect_exit_0 "$WINDOW_ID"
  check_database "$db" "after the close" "SELECT count(*) FROM calls WHERE name = 'stopped'" 1
  local landed
  landed=$(sqlite3 "$db" "SELECT count(*) FROM calls WHERE name LIKE 'load %'")
  echo "calls cut off: the stopped write rejected and ran once; $landed writes of three reloaded pages landed, none twice"
}

# Frames try to replace the top document and cannot; the page's own try at a
# command address is refused as a navigation, and an empty top document it
# makes itself is replaced by the start page.
run_top_document() {
  local log=$SESSION_DIR/top.log page=zentrivo://localhost/top.html
  local command='zentrivo://localhost/ipc/plugin%3Asmoke%7Cecho'
  open_page "$log" top.html
  wait_line "$log" '^TOP .*"load":2}$'
  local expected
  expected=$(printf '%s\n' \
    "TOP {\"href\":\"$page\",\"load\":1}" \
    "TOP {\"href\":\"$page\",\"stayed\":[\"sandboxed blank\",\"sandboxed srcdoc\",\"sandboxed command\",\"sandboxed form\",\"same-origin blank\"]}" \
    "TOP {\"still\":\"$page\"}" \
    "TOP {\"href\":\"$page\",\"load\":2}")
  [[ $(grep '^TOP ' "$log") == "$expected" ]] || fail "the top document: $(grep '^TOP ' "$log")"
  grep -qxF "shell: navigation to $command refused" "$log" || fail "the page's navigation to a command address was not refused: $(cat "$log")"
  grep -qxF "shell: the top document became about:blank; loading $page again" "$log" ||
    fail "the empty top document was not replaced: $(cat "$log")"
  [[ $(grep -c '^shell: ' "$log") == 2 ]] || fail "other refusals than the page's own two: $(grep '^shell: ' "$log")"
  echo "the top document: the frames' five tries left the page as it was; a command address refused; an empty top document replaced by the start page"
  close_and_expect_exit_0 "$WINDOW_ID"
}

# Past the file-size limit a write fails as a database error: the program
# goes on answering, closes with 0, and the database keeps its committed row.
run_file_size() {
  local log=$SESSION_DIR/file_size.log db=$XDG_CONFIG_HOME/com.kelvo.quel-brin/file_size.db
  local expected='OVER LIMIT {"refused":"error returned from database: (code: 778) disk I/O error","rows":[{"n":1,"size":1}]}'
  open_page "$log" file_size.html prlimit --fsize=$((8 * 1024 * 1024)) --
  wait_line "$log" '^OVER LIMIT '
  [[ $(grep '^OVER LIMIT ' "$log") == "$expected" ]] || fail "over the file-size limit: $(grep '^OVER LIMIT ' "$log")"
  grep '^OVER LIMIT ' "$log"
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the write over the file-size limit"
  close_and_expect_exit_0 "$WINDOW_ID"
  check_database "$db" "after the write over the limit" 'SELECT n FROM kept' 1
  echo "over the file-size limit: the write refused, the program went on, the database whole and checkpointed"
}

# The WebKitWebProcess processes below PID, however deep (a bubblewrap
# sandbox, where WebKit uses one, puts its own processes in between).
web_processes_of() {
  ps -e -o pid=,ppid=,args= | awk -v root="$1" '
    { parent[$1] = $2; program[$1] = $3 }
    END {
      for (p in parent) {
        if (program[p] !~ /\/WebKitWebProcess$/) continue
        for (q = parent[p]; q > 1; q = parent[q]) if (q == root) { print p; break }
      }
    }'
}

now() { date +%s.%N; }
since() { awk "BEGIN {printf \"%.2f\", $(now) - $1}"; }

# The page's web process killed: the window loads the page again and says why;
# killed again at once: a box titled with the product name, owned by the
# window, and after its OK the window closes and the program ends with 101
# after closing the database in order.
run_lost_page() {
  local log=$SESSION_DIR/lost.log page=zentrivo://localhost/lost.html
  open_page "$log" lost.html
  local first second killed
  wait_line "$log" "^PAGE LOADED 1 $page\$"
  first=$(web_processes_of "$APP_PID")
  [[ -n $first ]] || fail "no WebKitWebProcess below the host ($APP_PID): $(ps -e -o pid,ppid,args --forest)"
  killed=$(now)
  kill -KILL $first
  wait_line "$log" "^shell: the web process of window main ended (crashed); loading $page again\$"
  wait_line "$log" "^PAGE LOADED 2 $page\$"
  echo "web process $first killed: the stderr line, and the page loaded again after $(since "$killed") s"
  second=$(web_processes_of "$APP_PID")
  [[ -n $second && $second != "$first" ]] || fail "no new WebKitWebProcess after the reload (before: $first, now: $second)"
  killed=$(now)
  kill -KILL $second
  local box
  box=$(wait_window Zentrivo)
  echo "web process $second killed at once: box $box after $(since "$killed") s"
  wait_line "$log" '^shell: the web process of window main ended again (crashed) .* s after the last loss; giving up$'
  xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "window id # $(printf '0x%x' "$WINDOW_ID")\$" ||
    fail "the box is not owned by the window $WINDOW_ID: $(xprop -id "$box" WM_TRANSIENT_FOR)"
  [[ $(grep -c '^PAGE LOADED' "$log") == 2 ]] || fail "the page was loaded again after the second loss: $(cat "$log")"
  screenshot "$artifacts/smoke_shell_lost.png"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  wait_window_gone "$WINDOW_ID"
  wait_app_end "the box"
  ((APP_EXIT == 101)) || fail "exit code $APP_EXIT after the box, not 101: $(cat "$log")"
  grep -q '^smoke_host: the web process of window main ended twice within 60 s (crashed)$' "$log" ||
    fail "no error text from the run: $(cat "$log")"
  ! grep -q '^LOOP ENDED' "$log" || fail "the run ended as if the window had been closed normally"
  check_database "$XDG_CONFIG_HOME/com.kelvo.quel-brin/lost.db" "after the box" 'SELECT count(*) FROM loads' 2
  echo "after the box: window gone, exit code 101, database whole and checkpointed with both loads' rows"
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
run_cut_off
run_top_document
# A write over the file-size limit.
run_file_size
# The page's web process lost, then lost again at once.
run_lost_page
# Our own closes above ended web processes too: none of them was taken for a loss.
! grep -H '^shell: the web process' "$SESSION_DIR"/{run*,stuck,frames,once,top,file_size}.log ||
  fail "a close was taken for a lost page"
