// Ground curves for the tests: "Curve" nodes written by the parameter-file
// writer (points as six 32-bit integers: in-handle, point, out-handle).
#pragma once
#include <string>
#include <vector>

#include "tools/paramfile/param_writer.h"

namespace curvefiles {

struct Point {
  int inX, inY, x, y, outX, outY;
};

// Handles on the points: each segment runs straight between its points.
inline Point At(int x, int y) { return {x, y, x, y, x, y}; }

inline paramwriter::Node Curve(int posX, int posY, int type, const std::vector<Point>& points,
                               const std::string& label = "", int nbPoints = -1) {
  paramwriter::Node n;
  n.name = "Curve";
  n.leaf = true;
  n.fields = {{"PosX", std::to_string(posX)}, {"PosY", std::to_string(posY)}, {"Type", std::to_string(type)},
              {"NbPoints", std::to_string(nbPoints < 0 ? int(points.size()) : nbPoints)}};
  if (!label.empty()) n.fields.push_back({"Label", label});
  for (const Point& p : points)
    for (int v : {p.inX, p.inY, p.x, p.y, p.outX, p.outY})
      for (int i = 0; i < 4; ++i) n.data.push_back(uint8_t(uint32_t(v) >> (8 * i)));
  return n;
}

}  // namespace curvefiles
