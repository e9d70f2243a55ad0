// A floating-point RGBA picture with antialiased drawing: shapes are given
// as signed distance functions (negative inside), painted with a solid
// colour or a gradient, and blended over what is there. The data maker
// draws every sprite, card and splash with it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace datamaker {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};
Color Rgb(int rgb, float alpha = 1.0f);               // 0xRRGGBB
Color Mix(const Color& a, const Color& b, float t);   // a..b, t in 0..1
Color Shade(const Color& c, float factor);            // RGB times factor, clamped

struct Vec {
  float x = 0, y = 0;
};

// Distance from a point to a shape's edge, negative inside, with the box
// outside which the shape is surely empty (drawing visits only that box).
struct Shape {
  std::function<float(float x, float y)> distance;
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  float operator()(float x, float y) const { return distance(x, y); }
};
// Colour of the paint at a point.
using Paint = std::function<Color(float x, float y)>;

Shape RoundRect(float cx, float cy, float halfW, float halfH, float radius);
Shape Circle(float cx, float cy, float radius);
Shape Ellipse(float cx, float cy, float rx, float ry);  // approximate distance
Shape Segment(Vec a, Vec b, float halfWidth);           // a thick line with round ends
Shape Polygon(std::vector<Vec> points);                 // any simple polygon
Shape Star(float cx, float cy, float outer, float inner, int points, float turn = 0);
Shape Ring(Shape shape, float halfWidth);               // the shape's outline as a band
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);                       // a without b
Shape Intersect(Shape a, Shape b);
Shape Offset(Shape s, float dx, float dy);

Paint Solid(Color c);
Paint Linear(Vec p0, Color c0, Vec p1, Color c1);  // clamped beyond the ends
Paint Radial(Vec centre, float radius, Color inner, Color outer);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Color fill = Color{0, 0, 0, 0});
  int Width() const { return width_; }
  int Height() const { return height_; }
  Color& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Color& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Blends one colour over a pixel with the given coverage (0..1).
  void Blend(int x, int y, const Color& c, float coverage);
  // Fills a shape. feather widens the soft edge (1: one pixel of
  // antialiasing; larger values give soft shadows and glows).
  void Fill(const Shape& shape, const Paint& paint, float feather = 1.0f);
  void Fill(const Shape& shape, Color c, float feather = 1.0f) { Fill(shape, Solid(c), feather); }
  // A soft drop shadow of the shape.
  void Shadow(const Shape& shape, float dx, float dy, float blur, float alpha);
  // Paints every pixel through a function of the pixel's position and its
  // present colour (backdrop patterns).
  void Apply(const std::function<Color(int x, int y, const Color& now)>& f);
  // Draws another canvas over this one with its top-left corner at (x, y).
  void Draw(const Canvas& other, int x, int y, float alpha = 1.0f);
  // Draws another canvas scaled and turned (radians, with the clock) with
  // its centre at (cx, cy), sampled bilinearly.
  void DrawTransformed(const Canvas& other, float cx, float cy, float scale, float angle, float alpha = 1.0f);
  // The picture turned a quarter turn against the clock (its top goes left).
  Canvas TurnedLeft() const;
  // The picture turned a quarter turn with the clock (its top goes right).
  Canvas TurnedRight() const;
  // Halves the size by averaging 2 x 2 blocks (alpha-weighted).
  Canvas Halved() const;
  // Gives fully transparent pixels the colour of their visible neighbours,
  // so that filtering at a frame's edge blends towards the right colour.
  void Bleed();
  // 8-bit RGBA rows, top row first.
  std::vector<uint8_t> ToRgba8() const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color> pixels_;
};

}  // namespace datamaker
