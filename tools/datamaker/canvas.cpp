// Antialiased drawing over distance functions.
#include "tools/datamaker/canvas.h"

#include <algorithm>
#include <cmath>

namespace datamaker {
namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Length(float x, float y) { return std::sqrt(x * x + y * y); }
// The box must enclose everywhere the distance is negative, because Fill visits no pixels beyond
// it and its margin.
Shape Make(std::function<float(float, float)> d, float x0, float y0, float x1, float y1) {
  Shape s;
  s.distance = std::move(d);
  s.x0 = x0;
  s.y0 = y0;
  s.x1 = x1;
  s.y1 = y1;
  return s;
}
}  // namespace

// Each channel is one byte scaled to 0..1: 0xd0202a gives red 208 / 255, about 0.82.
Color Rgb(int rgb, float alpha) {
  return Color{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

// Clamping t here is what makes Linear and Radial hold their end colours beyond their range.
Color Mix(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(const Color& c, float f) { return Color{Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }

// Measures from an inner box shrunk by r, then subtracts r to round the corners. With half sizes
// 10 and 5, r = 2 and centre 0, the point (12, 0) has qx = 4 and qy = -3, giving 4 - 2 = 2. At the
// centre the second term gives -3, so the result is -5.
Shape RoundRect(float cx, float cy, float hw, float hh, float r) {
  // Keeps the inner box from getting a negative size when the radius is larger than a half side.
  r = std::min(r, std::min(hw, hh));
  return Make(
      [=](float x, float y) {
        float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
      },
      cx - hw, cy - hh, cx + hw, cy + hh);
}

Shape Circle(float cx, float cy, float r) {
  return Make([=](float x, float y) { return Length(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r);
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
  // Distance scaled by the gradient length: good enough near the edge.
  return Make(
      [=](float x, float y) {
        // k is 1 on the edge and k / g turns its excess into pixels. For radii 10 and 5, the point
        // (12, 0) gives k = 1.2 and g = 0.12, so 0.2 * 1.2 / 0.12 = 2. At the centre g is 0, and
        // the smaller radius stands in. Both radii must be non-zero.
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        float k = Length(nx, ny);
        float g = Length(nx / rx, ny / ry);
        return g > 0 ? (k - 1) * k / g : -std::min(rx, ry);
      },
      cx - rx, cy - ry, cx + rx, cy + ry);
}

Shape Segment(Vec a, Vec b, float hw) {
  return Make(
      [=](float x, float y) {
        float px = x - a.x, py = y - a.y, dx = b.x - a.x, dy = b.y - a.y;
        float len2 = dx * dx + dy * dy;
        // The nearest point on the line, held between the ends, which is what rounds them. When a
        // and b coincide, t is 0 and the shape is a circle.
        float t = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0;
        return Length(px - dx * t, py - dy * t) - hw;
      },
      std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::max(a.x, b.x) + hw, std::max(a.y, b.y) + hw);
}

Shape Polygon(std::vector<Vec> v) {
  // Starts inverted, so an empty list leaves a box that Fill never enters.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vec& p : v) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Make(
      [v](float x, float y) {
        // Distance to the nearest edge; the sign from the crossing count.
        float best = 1e30f;
        bool inside = false;
        // j trails i and starts at the last vertex, so the closing edge is included.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
          float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
          float wx = x - v[i].x, wy = y - v[i].y;
          float len2 = ex * ex + ey * ey;
          float t = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0;
          float bx = wx - ex * t, by = wy - ey * t;
          best = std::min(best, bx * bx + by * by);
          // A ray towards +x flips the state at each edge it crosses. The uneven comparison counts
          // a shared vertex once and skips level edges, which also keeps the division from meeting
          // zero.
          if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
        }
        float d = std::sqrt(best);
        return inside ? -d : d;
      },
      x0, y0, x1, y1);
}

Shape Star(float cx, float cy, float outer, float inner, int points, float turn) {
  std::vector<Vec> v;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate at half steps: 5 points give 10 vertices, 36 degrees apart. Rows
    // run downwards, so taking off a quarter turn puts the first tip straight up when turn is 0.
    float a = turn + static_cast<float>(M_PI) * i / points - static_cast<float>(M_PI) / 2;
    float r = (i % 2) ? inner : outer;
    v.push_back(Vec{cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(v);
}

Shape Ring(Shape s, float hw) {
  auto d = s.distance;
  return Make([d, hw](float x, float y) { return std::fabs(d(x, y)) - hw; }, s.x0 - hw, s.y0 - hw, s.x1 + hw,
              s.y1 + hw);
}

Shape Union(Shape a, Shape b) {
  auto da = a.distance, db = b.distance;
  return Make([da, db](float x, float y) { return std::min(da(x, y), db(x, y)); }, std::min(a.x0, b.x0),
              std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1));
}

// Negating b's distance turns it inside out, and the larger value keeps what lies in a and outside
// b. Nothing can be gained beyond a, so a's box serves.
Shape Subtract(Shape a, Shape b) {
  auto da = a.distance, db = b.distance;
  return Make([da, db](float x, float y) { return std::max(da(x, y), -db(x, y)); }, a.x0, a.y0, a.x1, a.y1);
}

// The box is the overlap of both; for shapes that lie apart it may come out inverted.
Shape Intersect(Shape a, Shape b) {
  auto da = a.distance, db = b.distance;
  return Make([da, db](float x, float y) { return std::max(da(x, y), db(x, y)); }, std::max(a.x0, b.x0),
              std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1));
}

Shape Offset(Shape s, float dx, float dy) {
  auto d = s.distance;
  // The shape moves by dx, dy because the point asked about is moved back by as much.
  return Make([d, dx, dy](float x, float y) { return d(x - dx, y - dy); }, s.x0 + dx, s.y0 + dy, s.x1 + dx,
              s.y1 + dy);
}

Paint Solid(Color c) {
  return [c](float, float) { return c; };
}

Paint Linear(Vec p0, Color c0, Vec p1, Color c1) {
  float dx = p1.x - p0.x, dy = p1.y - p0.y, len2 = dx * dx + dy * dy;
  return [=](float x, float y) {
    // Projects the point onto the line from p0 to p1; from (0, 0) to (0, 10), y = 2.5 gives 0.25.
    // Coinciding ends give c0 everywhere.
    float t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0;
    return Mix(c0, c1, t);
  };
}

Paint Radial(Vec c, float r, Color inner, Color outer) {
  return [=](float x, float y) { return Mix(inner, outer, Length(x - c.x, y - c.y) / r); };
}

Canvas::Canvas(int w, int h, Color fill) : width_(w), height_(h), pixels_(static_cast<size_t>(w) * h, fill) {}

// Colours are stored without alpha multiplied in, so the mix is weighted by alpha and divided by
// the new alpha. White at coverage 0.5 over opaque black gives grey 0.5 with alpha 1; over a clear
// pixel it stays white with alpha 0.5. Positions off the canvas are ignored, which lets Draw place
// pictures partly outside.
void Canvas::Blend(int x, int y, const Color& c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  Color& d = At(x, y);
  float oa = sa + d.a * (1 - sa);
  if (oa <= 0) {
    d = Color{0, 0, 0, 0};
    return;
  }
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float feather) {
  float pad = feather + 1;
  int x0 = std::max(0, static_cast<int>(std::floor(shape.x0 - pad)));
  int y0 = std::max(0, static_cast<int>(std::floor(shape.y0 - pad)));
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.x1 + pad)));
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.y1 + pad)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // Coverage is one half on the edge and falls across a band as wide as feather: with 1, it is
      // full at -0.5 and gone at 0.5. feather must be above zero.
      float cov = Clamp01(0.5f - shape(px, py) / feather);
      if (cov > 0) Blend(x, y, paint(px, py), cov);
    }
  }
}

void Canvas::Shadow(const Shape& shape, float dx, float dy, float blur, float alpha) {
  Shape s = Offset(shape, dx, dy);
  // The soft edge reaches past the shape by half of blur, so the box is widened before Fill. Blur
  // serves as the feather and must be above zero.
  s.x0 -= blur;
  s.y0 -= blur;
  s.x1 += blur;
  s.y1 += blur;
  Fill(s, Color{0, 0, 0, alpha}, blur);
}

void Canvas::Apply(const std::function<Color(int, int, const Color&)>& f) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) At(x, y) = f(x, y, At(x, y));
}

void Canvas::Draw(const Canvas& o, int x, int y, float alpha) {
  for (int j = 0; j < o.height_; ++j)
    for (int i = 0; i < o.width_; ++i) Blend(x + i, y + j, o.At(i, j), alpha);
}

void Canvas::DrawTransformed(const Canvas& o, float cx, float cy, float scale, float angle, float alpha) {
  float c = std::cos(angle), s = std::sin(angle);
  float hw = o.width_ * scale / 2, hh = o.height_ * scale / 2;
  // Half the diagonal covers the picture at whatever angle, with 2 pixels spare for the soft edge.
  float reach = std::sqrt(hw * hw + hh * hh) + 2;
  int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(width_ - 1, static_cast<int>(cx + reach));
  int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(height_ - 1, static_cast<int>(cy + reach));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Back into the source: turn by -angle, unscale.
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // The final half converts from pixel centres to indices: a 4 wide source, unturned at scale
      // 1, maps dx = -1.5 to u = 0. scale must not be zero.
      float u = (c * dx + s * dy) / scale + o.width_ / 2.0f - 0.5f;
      float v = (-s * dx + c * dy) / scale + o.height_ / 2.0f - 0.5f;
      if (u < -1 || v < -1 || u > o.width_ || v > o.height_) continue;
      // floor, not a plain cast, because u can lie between -1 and 0, where a cast would give 0 and
      // a negative fraction.
      int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
      float fu = u - iu, fv = v - iv;
      Color sum{0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        int su = iu + (k & 1), sv = iv + (k >> 1);
        float w = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
        // Neighbours outside the source add nothing to the sum, so its border fades out.
        if (su < 0 || sv < 0 || su >= o.width_ || sv >= o.height_ || w <= 0) continue;
        const Color& p = o.At(su, sv);
        sum.r += p.r * p.a * w;
        sum.g += p.g * p.a * w;
        sum.b += p.b * p.a * w;
        sum.a += p.a * w;
      }
      // Dividing by the summed alpha brings back the plain colour, and that sum then serves as
      // coverage.
      if (sum.a > 0) Blend(x, y, Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1}, sum.a * alpha);
    }
  }
}

Canvas Canvas::TurnedLeft() const {
  Canvas out(height_, width_);
  // out(X, Y) = this(width - 1 - Y, X): the top row becomes the left column.
  for (int Y = 0; Y < out.height_; ++Y)
    for (int X = 0; X < out.width_; ++X) out.At(X, Y) = At(width_ - 1 - Y, X);
  return out;
}

// The bottom row becomes the left column, and the top row the right one; width and height change
// places.
Canvas Canvas::TurnedRight() const {
  Canvas out(height_, width_);
  for (int Y = 0; Y < out.height_; ++Y)
    for (int X = 0; X < out.width_; ++X) out.At(X, Y) = At(Y, height_ - 1 - X);
  return out;
}

Canvas Canvas::Halved() const {
  // An odd last row or column is dropped: 5 pixels across become 2.
  Canvas out(width_ / 2, height_ / 2);
  for (int y = 0; y < out.height_; ++y) {
    for (int x = 0; x < out.width_; ++x) {
      Color sum{0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const Color& c = At(2 * x + (k & 1), 2 * y + (k >> 1));
        sum.r += c.r * c.a;
        sum.g += c.g * c.a;
        sum.b += c.b * c.a;
        sum.a += c.a;
      }
      // Colour is divided by the alpha sum but alpha by 4. One opaque red pixel among three clear
      // ones gives pure red at alpha 0.25.
      out.At(x, y) = sum.a > 0 ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4} : Color{0, 0, 0, 0};
    }
  }
  return out;
}

void Canvas::Bleed() {
  // Results go to a copy, so filled pixels don't feed their neighbours and colour spreads by one
  // pixel per call. Alpha stays 0, so the picture looks the same.
  std::vector<Color> out = pixels_;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (At(x, y).a > 0) continue;
      Color sum{0, 0, 0, 0};
      float weight = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
          const Color& n = At(nx, ny);
          if (n.a <= 0) continue;
          sum.r += n.r * n.a;
          sum.g += n.g * n.a;
          sum.b += n.b * n.a;
          weight += n.a;
        }
      if (weight > 0) out[static_cast<size_t>(y) * width_ + x] = Color{sum.r / weight, sum.g / weight, sum.b / weight, 0};
    }
  }
  pixels_ = std::move(out);
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color& c = pixels_[i];
    // Clamped first, since colours may lie outside 0..1 and the cast would wrap; 0.5 gives 127.5,
    // rounded to 128.
    out[i * 4 + 0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
    out[i * 4 + 1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
    out[i * 4 + 2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
    out[i * 4 + 3] = static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255));
  }
  return out;
}

}  // namespace datamaker
