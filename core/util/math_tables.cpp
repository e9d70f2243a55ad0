/*
 * Builds lookup tables for sine, arcsine, square roots and their reciprocals, plus a block of
 * matrices. vrMathInitTables releases the previous set, fills a local struct, publishes it in
 * g_Tables and then seeds the two random generators. vrDumpFloats stands apart and writes floats
 * as text.
 */
#include "core/util/math_tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/memory/allocator.h"
#include "core/util/random.h"
#include "platform/posix/host_output.h"

namespace {
vrMathTables g_Tables;

float FromBits(uint32_t bits) {
  float f;
  // Copying the bytes reads the bit pattern without breaking the aliasing rules.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

float* Take(uint32_t count) { return static_cast<float*>(core_MemAllocFromBottom(count * sizeof(float))); }
}  // namespace

int vrMathInitTables() {
  // On the first call the pointers are still null, so core_MemFree must accept null.
  vrMathReleaseTables();
  vrMathTables t;
  t.matrixBlock = Take(16 * VR_MATH_MATRIX_COUNT);
  t.sinTable = Take(VR_MATH_TABLE_SIZE);
  t.asinTable = Take(VR_MATH_TABLE_SIZE);
  t.sqrtMantissa = Take(VR_MATH_TABLE_SIZE);
  t.rsqrtMantissa = Take(VR_MATH_TABLE_SIZE);
  t.sqrtExponent = Take(VR_MATH_EXPONENTS);
  t.rsqrtExponent = Take(VR_MATH_EXPONENTS);
  std::memset(t.matrixBlock, 0, 16 * VR_MATH_MATRIX_COUNT * sizeof(float));
  t.currentMatrix = t.matrixBlock;
  // Indices 0, 5, 10 and 15 are the diagonal.
  for (int i = 0; i < 4; ++i) t.currentMatrix[i * 5] = 1.0f;
  const double kPi = 3.14159265358979323846;
  for (int i = 0; i < VR_MATH_TABLE_SIZE; ++i) {
    t.sinTable[i] = static_cast<float>(std::sin(kPi * i / 2048.0));
    t.asinTable[i] = static_cast<float>(std::asin(i / 4096.0));
    // Starts at the bits of 1.0f; each step adds 2048 mantissa units, or 2^-12, so i = 2048 gives
    // 1.5.
    float x = FromBits(0x3F800000u + static_cast<uint32_t>(i) * 2048u);
    t.sqrtMantissa[i] = std::sqrt(x);
    t.rsqrtMantissa[i] = 1.0f / t.sqrtMantissa[i];
  }
  for (uint32_t k = 0; k < VR_MATH_EXPONENTS; ++k) {
    // k is the biased exponent: k = 129 gives 4.0 and root 2. Multiplied by the mantissa root of
    // 1.5, that gives the root of 6.
    t.sqrtExponent[k] = std::sqrt(FromBits(k << 23));
    t.rsqrtExponent[k] = 1.0f / t.sqrtExponent[k];  // +inf for k = 0
  }
  g_Tables = t;
  std::srand(1846574);
  vrRandSeed(1475689901u);
  return 1;
}

void vrMathReleaseTables() {
  // currentMatrix is left out because it points into matrixBlock.
  float* blocks[] = {g_Tables.matrixBlock,  g_Tables.sinTable,     g_Tables.asinTable,    g_Tables.sqrtMantissa,
                     g_Tables.rsqrtMantissa, g_Tables.sqrtExponent, g_Tables.rsqrtExponent};
  for (float* b : blocks) core_MemFree(b);
  std::memset(&g_Tables, 0, sizeof g_Tables);
}

const vrMathTables* vrMathGetTables() { return &g_Tables; }

int vrDumpFloats(const char* fileName, const float* values, uint32_t count) {
  if (!fileName || (!values && count)) return 0;
  std::string text;
  char item[64];
  for (uint32_t i = 0; i < count; ++i) {
    std::snprintf(item, sizeof item, "%f, ", static_cast<double>(values[i]));
    text += item;
    if ((i + 1) % 32 == 0) text += "\n";
  }
  return host_WriteTextFile(fileName, text.data(), text.size()) ? 1 : 0;
}
