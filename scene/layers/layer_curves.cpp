// Ground curves: reading, sampling and the nearest-curve look-up.
#include "scene/layers/layer_curves.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

#include "core/params/param_tree.h"
#include "scene/layers/layer_slot.h"

namespace {
// Dividing s by 31 makes 31 steps, so the samples include both ends of a segment.
const int kSamples = 32;
const float kPi = 3.14159265358979f;
// No level has more; it bounds what a file can ask for.
const int32_t kMaxCurves = 65536;
const int32_t kMaxPoints = 1 << 20;

// A height or angle worked out from a malformed level (points near the ends
// of the 32-bit range, an x far past them) may lie beyond what an int32
// holds: held at its ends. NaN has no value: false.
bool ToInt32(float v, int32_t* out) {
  if (std::isnan(v)) return false;
  // 2147483648.0f is 2^31 exactly; INT32_MAX has no exact float, and casting a value outside the
  // int32 range is undefined.
  if (v >= 2147483648.0f)
    *out = INT32_MAX;
  else if (v < -2147483648.0f)
    *out = INT32_MIN;
  else
    *out = static_cast<int32_t>(v);
  return true;
}

// Cubic Bézier in Bernstein form, from a through a's out-handle and b's in-handle to b. The result
// is relative to the curve's position, which callers add.
void Sample(const zov_cCurvePoint& a, const zov_cCurvePoint& b, float t, float* x, float* y) {
  const float u = 1.0f - t;
  const float c0 = u * u * u, c1 = 3.0f * u * u * t, c2 = 3.0f * u * t * t, c3 = t * t * t;
  *x = c0 * a.x + c1 * a.outX + c2 * b.inX + c3 * b.x;
  *y = c0 * a.y + c1 * a.outY + c2 * b.inY + c3 * b.y;
}
}  // namespace

bool zov_CurveY(const zov_cCurve& curve, float x, int32_t* y, int32_t* angle) {
  *y = 0;
  *angle = 0;
  if (!curve.m_Points || curve.m_NbPoints < 2) return false;
  const float xr = x - curve.m_PosX;
  // The segment: the first whose end is not left of xr (an x exactly on a
  // segment's end belongs to that segment).
  int32_t lo = 0, hi = curve.m_NbPoints - 2;
  // The binary search needs the points in ascending x. With points at 0, 10, 20, 30 and xr = 20,
  // mid 1 gives hi = 1, then mid 0 gives lo = 1: the segment from 10 to 20.
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (curve.m_Points[mid + 1].x >= xr)
      hi = mid;
    else
      lo = mid + 1;
  }
  const zov_cCurvePoint& a = curve.m_Points[lo];
  const zov_cCurvePoint& b = curve.m_Points[lo + 1];
  float px = 0, py = 0;
  Sample(a, b, 0.0f, &px, &py);
  for (int s = 0; s < kSamples; ++s) {
    float sx, sy;
    Sample(a, b, static_cast<float>(s) / (kSamples - 1), &sx, &sy);
    // Walks to the first sample not left of xr, keeping the last one before it in px, py as the
    // start of the step.
    if (sx < xr) {
      px = sx;
      py = sy;
      continue;
    }
    if (s == 0) Sample(a, b, 1.0f / (kSamples - 1), &sx, &sy);  // the step from the first sample
    float dx = sx - px;
    const float dy = sy - py;
    // Keeps the division below from hitting zero on a vertical step or one that runs backwards.
    if (dx < 0.001f) dx = 0.001f;
    // Linear between the two samples: from (10, 100) to (12, 104), xr = 11 gives 102. At or before
    // the first sample the height is that sample's own, not extrapolated.
    const float at = s == 0 ? py : py + (xr - px) * dy / dx;
    int32_t y32 = 0, turn = 0;
    // A flat step gives atan2(dx, 0), a quarter turn or 1024, which the subtraction below brings
    // to 0; y growing as fast as x gives about 512. Both values go to locals first, so a failure
    // leaves the outputs at 0.
    if (!ToInt32(at + curve.m_PosY, &y32) || !ToInt32(std::atan2(dx, -dy) * 2048.0f / kPi, &turn)) return false;
    *y = y32;
    *angle = (turn & 0xFFF) - 1024;
    return true;
  }
  return false;
}

int32_t zov_FindCurve(const zov_cCurve* curves, int32_t count, float x, float y, int32_t* curveY, int32_t* type,
                      int32_t* angle) {
  int32_t best = -1;
  float bestDistance = 0.0f;
  for (int32_t i = 0; curves && i < count; ++i) {
    const zov_cCurve& c = curves[i];
    if (!c.m_Points || c.m_NbPoints < 2) continue;
    const float xr = x - c.m_PosX;
    if (xr < c.m_Points[0].x || xr > c.m_Points[c.m_NbPoints - 1].x) continue;
    int32_t cy, ca;
    // CurveY writes both outputs before it can fail, so cy and ca are set whatever it returns.
    zov_CurveY(c, x, &cy, &ca);
    const float distance = std::fabs(static_cast<float>(cy) - y);
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      *curveY = cy;
      *type = c.m_Type;
      *angle = ca;
    }
  }
  return best;
}

zov_cCurve* zov_ReadCurves(const core_cParamNode* tree, int32_t* count) {
  *count = 0;
  if (!tree) return nullptr;
  const int32_t wanted = tree->GetInt("Curves", 0);
  if (wanted <= 0 || wanted > kMaxCurves) return nullptr;
  const core_cParamNode* node = tree->Find("Curve", 1);
  if (!node) return nullptr;
  zov_cCurve* curves = new (std::nothrow) zov_cCurve[wanted];
  if (!curves) return nullptr;
  int32_t n = 0;
  // Only entries below the returned count have m_Points set, so zov_FreeCurves must be given that
  // count, not the tree's "Curves".
  for (; n < wanted && node; ++n, node = node->GetNext()) {
    zov_cCurve& c = curves[n];
    c.m_Points = nullptr;
    c.m_NbPoints = 0;
    const char* label = node->GetString("Label", "");
    if (label[0]) {
      c.m_Label = label;
    } else {
      char text[16];
      std::snprintf(text, sizeof text, "Curve%03d", n);
      c.m_Label = text;
    }
    c.m_PosX = static_cast<float>(node->GetInt("PosX", 0));
    c.m_PosY = static_cast<float>(node->GetInt("PosY", 0));
    c.m_Type = node->GetInt("Type", 0);
    const int32_t points = node->GetInt("NbPoints", 0);
    // Dividing the size avoids an overflowing product: 100 bytes hold 4 points, so a count of 5 is
    // refused. The curve stays listed without points, and the look-ups pass over it.
    if (points <= 0 || points > kMaxPoints || node->GetDataSize() / 24 < uint32_t(points)) continue;
    c.m_Points = new (std::nothrow) zov_cCurvePoint[points];
    if (!c.m_Points) continue;
    c.m_NbPoints = points;
    const uint8_t* d = node->GetData();
    for (int32_t p = 0; p < points; ++p) {
      float v[6];
      for (int k = 0; k < 6; ++k) v[k] = static_cast<float>(static_cast<int32_t>(vrLoad32LE(d + 24 * p + 4 * k)));
      c.m_Points[p] = {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
  }
  *count = n;
  return curves;
}

void zov_FreeCurves(zov_cCurve* curves, int32_t count) {
  for (int32_t i = 0; curves && i < count; ++i) delete[] curves[i].m_Points;
  delete[] curves;
}
