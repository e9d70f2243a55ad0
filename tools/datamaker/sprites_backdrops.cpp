// The five backdrops and the tiles that choose them. A backdrop is shown at
// scale 4 around the screen's centre in both orientations: its middle 768 x
// 1024 texels cover the portrait view (3072 x 4096 units), and its sides
// carry the pattern on over the landscape view's wider rows (4096 units
// across), so the picture is 1024 x 1024, one power-of-two page.
#include <cmath>

#include "tools/datamaker/draw_kit.h"
#include "tools/datamaker/sprites.h"

namespace datamaker {
namespace {
// The portrait part of a backdrop and the whole picture, in texels.
constexpr int kPortraitWidth = 768, kBackdropWidth = 1024, kBackdropHeight = 1024;
// Each side's width as a fraction of the portrait part's.
constexpr float kSideU = static_cast<float>(kBackdropWidth - kPortraitWidth) / 2 / kPortraitWidth;
// Drops of light on the portrait part, and more on the sides.
constexpr int kDropCells = 36, kSideDropCells = 12;

float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}
// Smooth value noise.
float Noise(float x, float y) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}
// A distance across from the portrait part's middle column, eased past its
// edges (|d| > 0.5): the sides darken and shift half as fast, so the
// landscape view's edges look like the portrait view's rather than going
// black or flat.
float Across(float d) {
  const float a = std::fabs(d);
  return a <= 0.5f ? d : std::copysign(0.5f + 0.5f * (a - 0.5f), d);
}
float Vignette(float u, float v) {
  float dx = Across(u - 0.5f), dy = v - 0.5f;
  return 1.0f - 0.55f * (dx * dx + dy * dy) * 2.2f;
}

// u, v in 0..1 over the picture.
Color Wood(float u, float v) {
  float x = u * 6, y = v * 1.2f;
  float grain = x + 0.35f * Noise(x * 1.5f, y * 3) + 0.08f * std::sin(y * 40 + Noise(x, y * 8) * 6);
  float ring = 0.5f + 0.5f * std::sin(grain * 9.0f);
  ring = std::pow(ring, 3.0f);
  float plank = u * 4 - std::floor(u * 4);  // also left of the portrait part
  float seam = plank < 0.012f || plank > 0.988f ? 0.55f : 1.0f;
  Color c = Mix(Rgb(0x8a5a2e), Rgb(0x5a3518), ring * 0.7f + 0.15f * Noise(x * 4, y * 40));
  return Shade(c, seam * Vignette(u, v) * 1.05f);
}
Color Blue(float u, float v) {
  float stripes = 0.5f + 0.5f * std::sin((u * 768 + v * 1024) * 0.045f);
  Color c = Mix(Rgb(0x2d59c4), Rgb(0x0d1f5c), std::hypot(Across(u - 0.5f), v - 0.35f) * 1.4f);
  return Shade(c, (0.94f + 0.06f * stripes) * Vignette(u, v));
}
Color Droplet(float u, float v) {
  Color c = Mix(Rgb(0x1ba3a8), Rgb(0x0a3d55), v * 0.8f + 0.2f * u);
  // Soft round drops of light on a grid jittered by the hash.
  // The side cells fall beside the portrait part, alternately left and right.
  float glow = 0;
  for (int cell = 0; cell < kDropCells + kSideDropCells; ++cell) {
    float cx = Hash(cell, 1), cy = Hash(cell, 2), r = 0.03f + 0.09f * Hash(cell, 3);
    if (cell >= kDropCells) cx = cell % 2 ? -kSideU * cx : 1 + kSideU * cx;
    float dx = (u - cx) * 0.75f, dy = v - cy;
    float d = std::sqrt(dx * dx + dy * dy) / r;
    if (d < 1) glow += (0.12f + 0.2f * Hash(cell, 4)) * (1 - d * d) * (d > 0.85f ? 1.6f : 1.0f);
  }
  return Shade(Mix(c, Rgb(0xd8fbff), std::min(glow, 0.6f)), Vignette(u, v));
}
Color Metal(float u, float v) {
  float brushed = 0.5f * Noise(u * 3, v * 420) + 0.5f * Noise(u * 12, v * 900);
  float sheen = 0.5f + 0.5f * std::cos((u - 0.3f) * 5.0f + v * 2);
  Color c = Mix(Rgb(0x6c727c), Rgb(0xd6dae0), 0.35f * brushed + 0.5f * sheen);
  return Shade(c, Vignette(u, v));
}
Color Tapis(float u, float v) {
  float fibre = Noise(u * 300, v * 400) * 0.5f + Noise(u * 90, v * 120) * 0.5f;
  const float dx = Across(u - 0.5f);
  float light = 1.0f - 0.9f * (dx * dx + (v - 0.45f) * (v - 0.45f));
  Color c = Mix(Rgb(0x0d5a2c), Rgb(0x1d8a45), light * 0.85f + 0.1f * fibre);
  return Shade(c, Vignette(u, v));
}
}  // namespace

Canvas DrawBackdrop(const std::string& name, int width, int height) {
  return DrawWideBackdrop(name, width, width, height);
}

Canvas DrawWideBackdrop(const std::string& name, int portraitWidth, int width, int height) {
  Canvas c(width, height);
  const int left = (width - portraitWidth) / 2;
  Color (*paint)(float, float) = name == "blue"      ? Blue
                                 : name == "droplet" ? Droplet
                                 : name == "metal"   ? Metal
                                 : name == "tapis"   ? Tapis
                                                     : Wood;
  c.Apply([&](int x, int y, const Color&) {
    return paint((x - left + 0.5f) / portraitWidth, (y + 0.5f) / height);
  });
  return c;
}

std::vector<SpriteSet> BackdropSprites() {
  std::vector<SpriteSet> out;
  const char* const backdrops[5][2] = {
      {"background", "woodtile"}, {"blue", "bluetile"}, {"droplet", "droptile"},
      {"metal", "metaltile"},     {"tapis", "tapistile"}};
  for (const auto& b : backdrops) {
    out.push_back({b[0], {Centred(DrawWideBackdrop(b[0], kPortraitWidth, kBackdropWidth, kBackdropHeight))}});
    // The tile: the backdrop in small, framed.
    Canvas tile(256, 256);
    Shape frame = RoundRect(128, 128, 116, 116, 26);
    tile.Shadow(frame, 0, 5, 8, 0.5f);
    Canvas inside = DrawBackdrop(b[0], 232, 232);
    tile.Fill(RoundRect(128, 128, 112, 112, 22), [&](float x, float y) {
      int ix = std::min(231, std::max(0, static_cast<int>(x) - 12));
      int iy = std::min(231, std::max(0, static_cast<int>(y) - 12));
      return inside.At(ix, iy);
    });
    tile.Fill(Ring(RoundRect(128, 128, 114, 114, 24), 3), Rgb(0xf4f1ea));
    tile.Fill(RoundRect(128, 80, 100, 40, 20), Linear({0, 40}, Color{1, 1, 1, 0.3f}, {0, 120}, Color{1, 1, 1, 0}));
    out.push_back({b[1], {Centred(std::move(tile))}});
  }
  return out;
}

}  // namespace datamaker
