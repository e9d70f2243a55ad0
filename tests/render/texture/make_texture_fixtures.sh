#!/usr/bin/env bash
# Makes the texture tests' pictures with ImageMagick, once; the results are
# committed so the tests need no tool.
#   quads_64x64.{tga,png,bmp}: quadrants red, green (top), blue, magenta
#   (bottom), opaque; the TGA (written here, rows top first) and PNG with an
#   alpha channel, the BMP 24-bit.
#   tall_600x800.png: 600 x 800, four horizontal bands red, green, blue, white.
#   quads_64x64.dds: the quadrants as DXT1.
set -euo pipefail
cd "$(dirname "$0")"
IM=${IM:-convert}
out=fixtures
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp" <<'PY'
import sys
d = sys.argv[1]
def pam(name, w, h, f):
    with open(f"{d}/{name}.pam", "wb") as o:
        o.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (w, h))
        o.write(bytes(c for y in range(h) for x in range(w) for c in f(x, y)))
def quads(x, y):
    top, left = y < 32, x < 32
    if top: return (255, 0, 0, 255) if left else (0, 255, 0, 255)
    return (0, 0, 255, 255) if left else (255, 0, 255, 255)
def bands(x, y):
    return [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255)][y * 4 // 800]
pam("quads", 64, 64, quads)
# The TGA is written here, rows top first (descriptor 0x28: 8 alpha bits,
# bit 5 set), B, G, R, A bytes.
import struct
with open("fixtures/quads_64x64.tga", "wb") as o:
    o.write(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 64, 64, 32, 0x28))
    o.write(bytes(c for y in range(64) for x in range(64) for c in (lambda p: (p[2], p[1], p[0], p[3]))(quads(x, y))))
pam("tall", 600, 800, bands)
PY
$IM "$tmp/quads.pam" "PNG32:$out/quads_64x64.png"
$IM "$tmp/quads.pam" -alpha off -type TrueColor "BMP3:$out/quads_64x64.bmp"
$IM "$tmp/tall.pam" "PNG32:$out/tall_600x800.png"
$IM "$tmp/quads.pam" -alpha off -define dds:compression=dxt1 -define dds:mipmaps=0 "DDS:$out/quads_64x64.dds"
