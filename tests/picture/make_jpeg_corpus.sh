#!/usr/bin/env bash
# Makes the JPEG corpus whose decoded pixels test_jpeg_digests.cpp holds fixed,
# once; the files are committed so the tests need none of these tools.
#   ImageMagick (convert) for the source pictures and most files,
#   cjpeg (libjpeg-turbo) where a file needs restart markers, arithmetic
#   coding or chosen tables.
# The corpus covers what the decoder meets: every sampling it decodes, sizes
# that are not whole MCUs, restart intervals, busy pictures (long Huffman
# codes, large coefficients), hard edges (the largest DC steps), and files it
# refuses (grey, progressive, arithmetic, four components).
set -euo pipefail
cd "$(dirname "$0")"
IM=${IM:-convert-im6.q16}
out=fixtures/corpus
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Photo-like and noisy sources.
"$IM" -seed 11 -size 256x192 plasma:fractal -blur 0x1 "$tmp/plasma.ppm"
"$IM" -seed 12 -size 96x64 xc: +noise Random "$tmp/noise96.ppm"
"$IM" -seed 13 -size 97x65 xc: +noise Random "$tmp/noise97.ppm"
# Black and white 8 x 8 blocks: DC steps of the largest size.
python3 - "$tmp/blocks.ppm" <<'EOF'
import sys
w, h = 64, 48
px = bytes(c for y in range(h) for x in range(w)
           for c in ((255, 255, 255) if (x // 8 + y // 8) % 2 else (0, 0, 0)))
open(sys.argv[1], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + px)
EOF

im() {  # name source size-or-empty options...
  local name=$1 src=$2 size=$3
  shift 3
  if [ -n "$size" ]; then
    "$IM" "$tmp/$src.ppm" -resize "$size!" "$@" "$out/$name.jpg"
  else
    "$IM" "$tmp/$src.ppm" "$@" "$out/$name.jpg"
  fi
}
im plasma_420_q85_256x192 plasma "" -quality 85 -sampling-factor 2x2
im plasma_422_q90_200x120 plasma 200x120 -quality 90 -sampling-factor 2x1
im plasma_440_q90_120x200 plasma 120x200 -quality 90 -sampling-factor 1x2
im plasma_444_q95_123x77 plasma 123x77 -quality 95 -sampling-factor 1x1
im plasma_420_q60_1x1 plasma 1x1 -quality 60 -sampling-factor 2x2
im plasma_420_q75_17x300 plasma 17x300 -quality 75 -sampling-factor 2x2
im plasma_422_q75_301x9 plasma 301x9 -quality 75 -sampling-factor 2x1
im noise_444_q100_96x64 noise96 "" -quality 100 -sampling-factor 1x1
im noise_420_q100_97x65 noise97 "" -quality 100 -sampling-factor 2x2
im noise_422_q50_97x65 noise97 "" -quality 50 -sampling-factor 2x1
im blocks_444_q100_64x48 blocks "" -quality 100 -sampling-factor 1x1 -type TrueColor
im grey_plasma_q85_64x48 plasma 64x48 -quality 85 -colorspace Gray
im progressive_plasma_q85_64x48 plasma 64x48 -quality 85 -interlace Plane
im cmyk_plasma_q85_32x32 plasma 32x32 -quality 85 -colorspace CMYK

cj() {  # name source cjpeg-options...
  local name=$1 src=$2
  shift 2
  cjpeg "$@" -outfile "$out/$name.jpg" "$tmp/$src.ppm"
}
"$IM" "$tmp/plasma.ppm" -resize '75x45!' "$tmp/plasma75.ppm"
cj restart1row_420_q85_256x192 plasma -quality 85 -sample 2x2 -restart 1
cj restart5_422_q90_75x45 plasma75 -quality 90 -sample 2x1 -restart 5B
cj restart3_444_q100_97x65 noise97 -quality 100 -sample 1x1 -restart 3B -optimize
cj restart7_440_q80_75x45 plasma75 -quality 80 -sample 1x2 -restart 7B
cj arithmetic_420_q85_75x45 plasma75 -quality 85 -sample 2x2 -arithmetic
ls -l "$out"
