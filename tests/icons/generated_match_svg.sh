#!/usr/bin/env bash
# Fails when a committed icon file is stale: icons/icon.svg changed without a
# rerun of icons/generate.sh, or a generated file was edited by hand.
set -euo pipefail
icons=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$icons/icon.svg" "$icons/generate.sh" "$work/"
bash "$work/generate.sh"
status=0
for f in 16.png 24.png 32.png 48.png 64.png 256.png 32x32.png 128x128.png 128x128@2x.png \
         icon.ico icon.icns; do
  cmp -s "$work/$f" "$icons/$f" || { echo "icons/$f differs from what generate.sh makes" >&2; status=1; }
done
exit $status
