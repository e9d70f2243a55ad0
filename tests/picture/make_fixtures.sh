#!/usr/bin/env bash
# Makes the reference pictures of the picture tests with independent tools,
# once; the results are committed so the tests need none of these tools.
#   ImageMagick (convert) for BMP, TGA and PNG files and their pixels,
#   cjpeg / djpeg (libjpeg-turbo) for JPEG files and their float-IDCT pixels.
# Expected pixels are PAM (P7, RGB_ALPHA) or PPM (P6) files beside each input.
set -euo pipefail
cd "$(dirname "$0")"
IM=${IM:-convert-im6.q16}
out=fixtures
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Source pictures: deterministic patterns written as PPM / PAM.
python3 - "$tmp" <<'EOF'
import sys
d = sys.argv[1]
def ppm(name, w, h, f):
    with open(f"{d}/{name}.ppm", "wb") as o:
        o.write(b"P6\n%d %d\n255\n" % (w, h))
        o.write(bytes(c for y in range(h) for x in range(w) for c in f(x, y)))
def pam(name, w, h, f):
    with open(f"{d}/{name}.pam", "wb") as o:
        o.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
        o.write(bytes(c for y in range(h) for x in range(w) for c in f(x, y)))
# Smooth colours with sharp bands: something for both the DCT and the runs.
smooth = lambda x, y: ((x * 7 + y * 3) % 256, (x * 2 + y * 9) % 256, ((x ^ y) * 5) % 256)
ppm("rgb13x7", 13, 7, smooth)
ppm("rgb64x48", 64, 48, smooth)
ppm("rgb35x21", 35, 21, smooth)
ppm("rgb32x32", 32, 32, smooth)
# Few colours in runs, for the paletted and run-length files.
bands = [(255, 0, 0), (0, 128, 0), (0, 0, 255), (255, 255, 0), (0, 0, 0), (255, 255, 255),
         (255, 0, 255), (30, 60, 90), (200, 100, 50), (10, 250, 10), (90, 90, 90), (0, 255, 255)]
ppm("pal11x9", 11, 9, lambda x, y: bands[(x // 3 + y) % len(bands)])
more = bands + [(i * 20, 255 - i * 20, (i * 77) % 256) for i in range(12)]
ppm("pal24x9", 11, 9, lambda x, y: more[(x * 2 + y * 3) % len(more)])
ppm("pal300x5", 300, 5, lambda x, y: bands[(x // 40 + y) % 8] if x < 280 else bands[x % 12])
pam("rgba9x6", 9, 6, lambda x, y: (x * 25, y * 40, 200, (x * 30 + y * 10) % 256))
ppm("grey10x4", 10, 4, lambda x, y: (x * 25,) * 3)
# 1024 x 1024 for the decoder benchmark.
ppm("bench1024", 1024, 1024, lambda x, y: ((x + y) // 8 % 256, (x * 3) // 16 % 256, (y * 5) // 16 % 256))
EOF

expect_rgba() { "$IM" "$1" -depth 8 -define pam:tupletype=RGB_ALPHA -alpha on "PAM:$2"; }

# BMP
"$IM" "$tmp/rgb13x7.ppm" -type TrueColor -compress None "BMP3:$out/rgb24_13x7.bmp"
"$IM" "$tmp/pal24x9.ppm" -type Palette -compress None "BMP3:$out/pal8_11x9.bmp"
"$IM" "$tmp/pal24x9.ppm" -type Palette -compress RLE "BMP3:$out/pal8rle_11x9.bmp"
"$IM" "$tmp/pal300x5.ppm" -type Palette -colors 12 -compress RLE "BMP3:$out/pal8rle_300x5.bmp"
"$IM" "$tmp/pal11x9.ppm" -type Palette -colors 12 -depth 4 -compress None "BMP3:$out/pal4_11x9.bmp"
# Today's common header forms: version 4 (108 bytes; written without a
# rendering intent) and version 5 (124 bytes), pixels past the longer header.
"$IM" "$tmp/rgb13x7.ppm" -type TrueColor -compress None -intent Undefined "BMP:$out/rgb24v4_13x7.bmp"
"$IM" "$tmp/pal24x9.ppm" -type Palette -compress None -intent Undefined "BMP:$out/pal8v4_11x9.bmp"
"$IM" "$tmp/rgb13x7.ppm" -type TrueColor -compress None -intent Perceptual "BMP:$out/rgb24v5_13x7.bmp"
"$IM" "$tmp/pal24x9.ppm" -type Palette -compress RLE -intent Perceptual "BMP:$out/pal8rlev5_11x9.bmp"
"$IM" "$tmp/pal11x9.ppm" -type Palette -colors 12 -depth 4 -compress None -intent Perceptual "BMP:$out/pal4v5_11x9.bmp"
for f in rgb24_13x7 pal8_11x9 pal8rle_11x9 pal8rle_300x5 pal4_11x9; do
  expect_rgba "$out/$f.bmp" "$out/$f.bmp.pam"
done
# These pictures have no transparency, but ImageMagick 6 reading a paletted
# version 4 file gives a few pixels alpha 0: their expected pixels are opaque.
for f in rgb24v4_13x7 pal8v4_11x9 rgb24v5_13x7 pal8rlev5_11x9 pal4v5_11x9; do
  "$IM" "$out/$f.bmp" -depth 8 -define pam:tupletype=RGB_ALPHA -alpha opaque "PAM:$out/$f.bmp.pam"
done

# TGA (ImageMagick stores rows bottom first unless told otherwise)
"$IM" "$tmp/rgb13x7.ppm" "$out/rgb24_13x7.tga"
"$IM" "$tmp/rgb13x7.ppm" -compress RLE "$out/rgb24rle_13x7.tga"
"$IM" "$tmp/rgba9x6.pam" "$out/rgba32_9x6.tga"
"$IM" "$tmp/rgba9x6.pam" -compress RLE "$out/rgba32rle_9x6.tga"
"$IM" "$tmp/pal11x9.ppm" -type Palette -colors 12 "$out/pal8_11x9.tga"
"$IM" "$tmp/pal11x9.ppm" -type Palette -colors 12 -compress RLE "$out/pal8rle_11x9.tga"
"$IM" "$tmp/grey10x4.ppm" -type Grayscale "$out/grey_10x4.tga"
# ImageMagick 6 hands TGA rows over in stored order whatever the descriptor
# says, so the rows of files stored bottom first are put in picture order here.
for f in rgb24_13x7 rgb24rle_13x7 rgba32_9x6 rgba32rle_9x6 pal8_11x9 pal8rle_11x9 grey_10x4; do
  expect_rgba "$out/$f.tga" "$tmp/$f.pam"
  python3 - "$out/$f.tga" "$tmp/$f.pam" "$out/$f.tga.pam" <<'PY'
import sys
tga, src, dst = sys.argv[1:]
desc = open(tga, "rb").read()[17]
b = open(src, "rb").read()
i = b.index(b"ENDHDR\n") + 7
head, data = b[:i], b[i:]
fields = head.split()
w, h = int(fields[fields.index(b"WIDTH") + 1]), int(fields[fields.index(b"HEIGHT") + 1])
rows = [data[y * w * 4:(y + 1) * w * 4] for y in range(h)]
if not desc & 0x20:
    rows.reverse()
open(dst, "wb").write(head + b"".join(rows))
PY
done

# PNG
"$IM" "$tmp/rgb13x7.ppm" "PNG24:$out/rgb_13x7.png"
"$IM" "$tmp/rgba9x6.pam" "PNG32:$out/rgba_9x6.png"
"$IM" "$tmp/pal11x9.ppm" "PNG8:$out/pal_11x9.png"
"$IM" "$tmp/grey10x4.ppm" -type Grayscale "$out/grey_10x4.png"
for f in rgb_13x7 rgba_9x6 pal_11x9 grey_10x4; do
  expect_rgba "$out/$f.png" "$out/$f.png.pam"
done
"$IM" "$tmp/bench1024.ppm" "PNG24:$out/bench1024.png"

# JPEG, compared with djpeg's float IDCT and plain (replicating) upsampling.
jpeg() {  # name source cjpeg-options...
  local name=$1 src=$2
  shift 2
  cjpeg "$@" -outfile "$out/$name.jpg" "$tmp/$src.ppm"
  djpeg -dct float -nosmooth -ppm -outfile "$out/$name.jpg.ppm" "$out/$name.jpg"
}
jpeg q90_444_64x48 rgb64x48 -quality 90 -sample 1x1
jpeg q75_420_32x32 rgb32x32 -quality 75 -sample 2x2
jpeg q75_422_64x48 rgb64x48 -quality 75 -sample 2x1
jpeg q75_440_64x48 rgb64x48 -quality 75 -sample 1x2
jpeg q75_420_35x21 rgb35x21 -quality 75 -sample 2x2
jpeg q75_444_35x21 rgb35x21 -quality 75 -sample 1x1
jpeg q80_420_restart_64x48 rgb64x48 -quality 80 -sample 2x2 -restart 1B
jpeg q75_opt_64x48 rgb64x48 -quality 75 -optimize
cjpeg -quality 75 -grayscale -outfile "$out/grey_64x48.jpg" "$tmp/rgb64x48.ppm"
cjpeg -quality 75 -progressive -outfile "$out/progressive_64x48.jpg" "$tmp/rgb64x48.ppm"
cjpeg -quality 85 -outfile "$out/bench1024.jpg" "$tmp/bench1024.ppm"
# 4000 x 3000, photo-like (a plasma with a little grain), 4:2:0 at quality 85.
"$IM" -seed 21 -size 4000x3000 plasma:fractal -blur 0x2 -attenuate 0.4 +noise Gaussian \
  -quality 85 -sampling-factor 2x2 "$out/bench4000x3000.jpg"
ls -l "$out"
