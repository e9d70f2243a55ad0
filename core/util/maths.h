// Integer and float helpers and the shared sine table: 4096 steps make a turn.
#pragma once
#include <cstdint>

enum { CORE_SIN_TABLE_SIZE = 5120 };

// sin(2*pi*i/4096) * 4096 truncated toward zero; the last 1024 entries repeat
// the first 1024 so the cosine can read a quarter turn ahead.
const int16_t* core_SinTable();
float core_Sin(int32_t angle);
float core_Cos(int32_t angle);

uint32_t core_NextPow2(uint32_t n);
uint32_t core_Log2Ceil(uint32_t n);
int32_t core_Abs(int32_t v);
float core_FAbs(float v);
int32_t core_Min(int32_t a, int32_t b);
float core_FMin(float a, float b);
int32_t core_Max(int32_t a, int32_t b);
float core_FMax(float a, float b);
// x * 4096 as 20.12 fixed point.
int64_t vrFloatToFixed(float x);
