#!/usr/bin/env bash
# Renders icon.svg into the committed PNG, ICO and ICNS files beside it.
# Needs librsvg2-bin (rsvg-convert), icoutils (icotool) and icnsutils (png2icns).
set -euo pipefail
cd "$(dirname "$0")"

render() {  # size output
  rsvg-convert --width "$1" --height "$1" --format png icon.svg --output "$2"
  # Windows and the window icon expect plain 8-bit RGBA without interlacing:
  # IHDR width, height, depth 8, colour type 6, compression, filter, interlace 0.
  local ihdr
  ihdr=$(od -An -tx1 -j12 -N17 "$2" | tr -d ' \n')
  [[ $ihdr == $(printf '49484452%08x%08x0806000000' "$1" "$1") ]] \
    || { echo "generate.sh: $2 is not $1x$1 8-bit RGBA non-interlaced" >&2; exit 1; }
}

for size in 16 24 32 48 64 256; do
  render "$size" "$size.png"
done
cp 32.png 32x32.png
render 128 128x128.png
cp 256.png 128x128@2x.png

# The ICO directory order is the order of the --raw arguments; --raw keeps the PNG bytes.
icotool --create --output icon.ico \
  --raw=32.png --raw=16.png --raw=24.png --raw=48.png --raw=64.png --raw=256.png

# png2icns picks each element type from the image size.
png2icns icon.icns 16.png 32.png 48.png 128x128.png 256.png >/dev/null
