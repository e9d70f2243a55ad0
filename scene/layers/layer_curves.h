// The ground curves of a level layer: each curve is a chain of cubic Bézier
// segments through points with in and out handles, placed at (PosX, PosY).
// CurveY samples a segment 32 times to answer the ground height and slope
// at an x; FindCurve picks, among the curves whose x range covers a point,
// the one nearest it vertically. Angles are in 4096 steps a turn, 0 for
// flat ground.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"

class core_cParamNode;

struct zov_cCurvePoint {
  float inX, inY;    // in-handle
  float x, y;        // the point
  float outX, outY;  // out-handle
};

struct zov_cCurve {
  core_cString m_Label;
  float m_PosX, m_PosY;
  zov_cCurvePoint* m_Points;
  int32_t m_NbPoints;
  int32_t m_Type;
};

// The curve's y at x (PosY added, truncated, held within the int32 range)
// and its slope angle; false, with y and angle 0, when the samples of x's
// segment do not reach it (x past the last point, or a curve of fewer than
// two points) or the answer is no number (an infinite x).
bool zov_CurveY(const zov_cCurve& curve, float x, int32_t* y, int32_t* angle);

// The index of the curve nearest (x, y) vertically among those whose first
// and last points bound x - PosX (the first found on equal distance), its
// y, Type and angle; -1 when none.
int32_t zov_FindCurve(const zov_cCurve* curves, int32_t count, float x, float y, int32_t* curveY, int32_t* type,
                      int32_t* angle);

// The "Curves" count of the tree and the curves from the first "Curve"
// node (searched through the tree) and its following siblings: "Label" (or
// "Curve%03d"), "PosX", "PosY", "NbPoints", "Type", and the points from the
// node's data, six 32-bit little-endian integers a point. A curve whose
// data is short of its points keeps none; a count past the nodes stops at
// the last node. Returns the array (null for none) and its count.
zov_cCurve* zov_ReadCurves(const core_cParamNode* tree, int32_t* count);
void zov_FreeCurves(zov_cCurve* curves, int32_t count);
