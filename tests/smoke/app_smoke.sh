#!/usr/bin/env bash
# The application in a real window: started with arguments that GTK would
# take if it were handed argv, its window's geometry, the page's first load
# creating the database with the sample rows, and a clean close.
# Usage: app_smoke.sh QUEL_BRIN ARTIFACT_DIR
source "$(dirname "$0")/x_session.sh"
app=$1
artifacts=$2

start_session
log=$SESSION_DIR/app.log
open_window "$log" "$app" --display=:9999 --name=other --class=Other extra-argument
check_window_geometry "$WINDOW_ID"

db=$XDG_CONFIG_HOME/com.kelvo.quel-brin/quel_brin.db
counts() {
  sqlite3 -readonly "$db" \
    "SELECT (SELECT count(*) FROM examiners) || ' ' || (SELECT count(*) FROM patients) || ' ' ||
            (SELECT count(*) FROM checklists);" 2>/dev/null
}
waited=0
until [[ -f $db && $(counts) == "5 8 24" ]]; do
  kill -0 "$APP_PID" 2>/dev/null || fail "the application ended early: $(cat "$log")"
  sleep 0.2
  waited=$((waited + 1))
  ((waited < WAIT_SECONDS * 5)) || fail "the page did not create $db with the sample rows (counts: $(counts))"
done
echo "database created by the page: 5 examiners, 8 patients, 24 check records"
# Give the page a moment to draw what it loaded before the picture.
sleep 2
screenshot "$artifacts/smoke_application.png"
close_and_expect_exit_0 "$WINDOW_ID"
