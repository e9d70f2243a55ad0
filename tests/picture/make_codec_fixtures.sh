#!/usr/bin/env bash
# Makes the reference files of the GIF, PCX, texture-container and codec
# tests with independent tools, once; the results are committed so the tests
# need none of these tools.
#   ImageMagick (convert) for GIF, PCX and DDS files and their pixels, and to
#     read back the GIF and PCX files that our writers made;
#   etc1tool (Debian package etc1tool) for ETC1 blocks and their decoding;
#   libsquish (libsquish-dev) for DXT1 blocks and their decoding.
# Usage: make_codec_fixtures.sh [build-dir]   (default: the source tree's build/)
# The build directory must hold the picture tests: their writer tests leave
# the files that ImageMagick reads back.
set -euo pipefail
BUILD=$(realpath "${1:-$(dirname "$0")/../../build}")
cd "$(dirname "$0")"
IM=${IM:-convert-im6.q16}
out=fixtures
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 - "$tmp" <<'EOF'
import random, sys
d = sys.argv[1]
def ppm(name, w, h, f):
    with open(f"{d}/{name}.ppm", "wb") as o:
        o.write(b"P6\n%d %d\n255\n" % (w, h))
        o.write(bytes(c for y in range(h) for x in range(w) for c in f(x, y)))
bands = [(255, 0, 0), (0, 128, 0), (0, 0, 255), (255, 255, 0), (0, 0, 0), (255, 255, 255),
         (255, 0, 255), (30, 60, 90), (200, 100, 50), (10, 250, 10), (90, 90, 90), (0, 255, 255)]
ppm("pal11x9", 11, 9, lambda x, y: bands[(x // 3 + y) % len(bands)])
ppm("two8x4", 8, 4, lambda x, y: (250, 20, 20) if (x + y) % 3 else (20, 20, 250))
ppm("smooth64x48", 64, 48, lambda x, y: ((x * 4) % 256, (y * 5) % 256, ((x ^ y) * 4) % 256))
random.seed(7)
cols = [(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(200)]
noise = [random.choice(cols) for _ in range(90 * 70)]
ppm("noise90x70", 90, 70, lambda x, y: noise[y * 90 + x])
ppm("rgb13x7", 13, 7, lambda x, y: ((x * 7 + y * 3) % 256, (x * 2 + y * 9) % 256, ((x ^ y) * 5) % 256))
ppm("rgb32x32", 32, 32, lambda x, y: ((x * 8) % 256, (y * 8) % 256, ((x + y) * 4) % 256))
with open(f"{d}/rgba32x32.pam", "wb") as o:
    o.write(b"P7\nWIDTH 32\nHEIGHT 32\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
    o.write(bytes(c for y in range(32) for x in range(32) for c in (x * 8, y * 8, 100, (x * y) % 256)))
EOF

expect_rgba() { "$IM" "$1" -depth 8 -define pam:tupletype=RGB_ALPHA -alpha on "PAM:$2"; }
expect_rgb() { "$IM" "$1" -depth 8 -alpha off "PPM:$2"; }

# GIF: plain, with a graphic-control extension (transparency), interlaced
# (refused), a two-entry table, and LZW streams long enough to clear.
"$IM" "$tmp/pal11x9.ppm" "$out/pal_11x9.gif"
"$IM" "$tmp/pal11x9.ppm" -transparent '#00FFFF' "$out/gce_11x9.gif"
"$IM" "$tmp/pal11x9.ppm" -interlace GIF "$out/interlaced_11x9.gif"
"$IM" "$tmp/two8x4.ppm" "$out/two_8x4.gif"
"$IM" "$tmp/smooth64x48.ppm" -dither None -colors 256 "$out/smooth_64x48.gif"
"$IM" "$tmp/noise90x70.ppm" "$out/noise_90x70.gif"
for f in pal_11x9 gce_11x9 two_8x4 smooth_64x48 noise_90x70; do
  expect_rgb "$out/$f.gif" "$out/$f.gif.ppm"
done

# PCX: 256 colours (one 8-bit plane and the palette after the rows), 24 bits
# (three planes), and 16 colours written by ImageMagick as one byte per pixel.
"$IM" "$tmp/pal11x9.ppm" -type Palette "$out/pal8_11x9.pcx"
"$IM" "$tmp/rgb13x7.ppm" -type TrueColor "$out/rgb24_13x7.pcx"
"$IM" "$tmp/noise90x70.ppm" -type TrueColor "$out/rgb24_90x70.pcx"
for f in pal8_11x9 rgb24_13x7 rgb24_90x70; do
  expect_rgb "$out/$f.pcx" "$out/$f.pcx.ppm"
done

# DDS from ImageMagick: DXT1 and DXT5, one level.
"$IM" "$tmp/rgb32x32.ppm" -define dds:compression=dxt1 -define dds:mipmaps=0 "$out/dxt1_32x32.dds"
"$IM" "$tmp/rgba32x32.pam" -define dds:compression=dxt5 -define dds:mipmaps=0 "$out/dxt5_32x32.dds"
expect_rgba "$out/dxt1_32x32.dds" "$out/dxt1_32x32.dds.pam"

# Files our writers made (left in the build directory by the writer tests),
# read back by ImageMagick.
for f in ours_noise_96x64.gif ours_pal8_33x17.pcx ours_pal4_15x6.pcx ours_rgb24_21x10.pcx; do
  if [ -f "$BUILD/picture_test_$f" ]; then
    cp "$BUILD/picture_test_$f" "$out/$f"
    expect_rgb "$out/$f" "$out/$f.ppm"
  else
    echo "missing $BUILD/picture_test_$f: run the picture tests first" >&2
  fi
done

# libsquish: DXT1 blocks of a 32 x 32 picture (cluster fit) and squish's
# decoding of them, as a raw block file and a PAM.
cat > "$tmp/squish_ref.cpp" <<'EOF'
#include <squish.h>
#include <cstdio>
#include <vector>
int main(int argc, char** argv) {
  FILE* f = std::fopen(argv[1], "rb");
  int w, h, maxval;
  if (std::fscanf(f, "P6 %d %d %d", &w, &h, &maxval) != 3) return 1;
  std::fgetc(f);
  std::vector<unsigned char> rgb(w * h * 3), rgba(w * h * 4), back(w * h * 4);
  if (std::fread(rgb.data(), 1, rgb.size(), f) != rgb.size()) return 1;
  for (int i = 0; i < w * h; ++i) {
    for (int k = 0; k < 3; ++k) rgba[i * 4 + k] = rgb[i * 3 + k];
    // A few transparent pixels: three-colour blocks with index 3.
    rgba[i * 4 + 3] = (i % 37 == 5) ? 0 : 255;
  }
  std::vector<unsigned char> blocks(squish::GetStorageRequirements(w, h, squish::kDxt1));
  squish::CompressImage(rgba.data(), w, h, blocks.data(), squish::kDxt1 | squish::kColourClusterFit);
  squish::DecompressImage(back.data(), w, h, blocks.data(), squish::kDxt1);
  std::fwrite(blocks.data(), 1, blocks.size(), std::fopen(argv[2], "wb"));
  FILE* o = std::fopen(argv[3], "wb");
  std::fprintf(o, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", w, h);
  std::fwrite(back.data(), 1, back.size(), o);
  return 0;
}
EOF
g++ -O1 -o "$tmp/squish_ref" "$tmp/squish_ref.cpp" -lsquish
"$tmp/squish_ref" "$tmp/rgb32x32.ppm" "$out/squish_dxt1_32x32.bin" "$out/squish_dxt1_32x32.pam"

# etc1tool: ETC1 blocks (PKM) of a 32 x 32 picture and its decoding of them.
"$IM" "$tmp/rgb32x32.ppm" "PNG24:$tmp/rgb32x32.png"
"$IM" "$tmp/noise90x70.ppm" -crop 64x64+0+0 +repage "PNG24:$tmp/noise64.png"
etc1tool "$tmp/rgb32x32.png" --encode -o "$out/etc1_32x32.pkm"
etc1tool "$out/etc1_32x32.pkm" --decode -o "$tmp/etc1_32x32.png"
expect_rgb "$tmp/etc1_32x32.png" "$out/etc1_32x32.pkm.ppm"
etc1tool "$tmp/noise64.png" --encode -o "$out/etc1_noise_64x64.pkm"
etc1tool "$out/etc1_noise_64x64.pkm" --decode -o "$tmp/etc1_noise_64x64.png"
expect_rgb "$tmp/etc1_noise_64x64.png" "$out/etc1_noise_64x64.pkm.ppm"
expect_rgb "$tmp/noise64.png" "$out/noise_64x64.ppm"
cp "$tmp/rgb32x32.ppm" "$out/rgb_32x32.ppm"
ls -l "$out"
