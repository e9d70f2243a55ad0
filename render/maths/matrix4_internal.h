// 4 x 4 column-major matrix steps shared by the float matrix calls and the
// double-precision unprojection: one product and one inverse, written once
// for both element types.
#pragma once
#include <cmath>
#include <utility>

// out = a x b. out must not alias a or b.
template <class T>
void vadurov_Matrix4Multiply(T* out, const T* a, const T* b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      T s = 0;
      for (int k = 0; k < 4; ++k) s += a[r + 4 * k] * b[k + 4 * c];
      out[r + 4 * c] = s;
    }
}

// inv = m^-1 by Gauss-Jordan on the rows of [m | I]; the rows below the
// pivot are reordered so that the largest magnitude in the pivot column
// comes first. False on a zero pivot (inv untouched then). inv may be m.
template <class T>
bool vadurov_Matrix4Invert(const T* m, T* inv) {
  T w[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      w[r][c] = m[r + 4 * c];
      w[r][c + 4] = r == c ? T(1) : T(0);
    }
  for (int p = 0; p < 4; ++p) {
    int best = p;
    for (int r = p + 1; r < 4; ++r)
      if (std::fabs(w[r][p]) > std::fabs(w[best][p])) best = r;
    if (best != p)
      for (int c = 0; c < 8; ++c) std::swap(w[p][c], w[best][c]);
    T pivot = w[p][p];
    if (pivot == T(0)) return false;
    for (int c = 0; c < 8; ++c) w[p][c] /= pivot;
    for (int r = 0; r < 4; ++r) {
      if (r == p) continue;
      T f = w[r][p];
      if (f == T(0)) continue;
      for (int c = 0; c < 8; ++c) w[r][c] -= f * w[p][c];
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) inv[r + 4 * c] = w[r][c + 4];
  return true;
}
