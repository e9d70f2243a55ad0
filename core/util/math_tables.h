// Mathematics tables made at start-up for the renderer and the framework.
#pragma once
#include <cstdint>

enum {
  VR_MATH_MATRIX_COUNT = 32,  // matrices of 16 floats in the matrix block
  VR_MATH_TABLE_SIZE = 4096,
  VR_MATH_EXPONENTS = 256,
};

struct vrMathTables {
  float* matrixBlock;    // VR_MATH_MATRIX_COUNT column-major 4x4 matrices
  float* currentMatrix;  // starts at the block's first matrix, the identity
  float* sinTable;       // sin(pi * i / 2048)
  float* asinTable;      // arcsine(i / 4096)
  float* sqrtMantissa;   // sqrt of the floats 1.0 + i * 2^-12
  float* rsqrtMantissa;  // their reciprocals
  float* sqrtExponent;   // sqrt of the floats with bit pattern k << 23
  float* rsqrtExponent;  // their reciprocals
};

// Builds the tables, then seeds the C runtime's generator with 1846574 and
// vrRandSeed with 1475689901. Returns 1 (running out of heap is fatal).
int vrMathInitTables();
// Frees the tables and clears the pointers.
void vrMathReleaseTables();
// The tables; every pointer is null before vrMathInitTables.
const vrMathTables* vrMathGetTables();
// Writes the floats as "%f, " each, a line break after every 32. 1 on success.
int vrDumpFloats(const char* fileName, const float* values, uint32_t count);
