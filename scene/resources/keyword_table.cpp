// Keyword look-up and the two tables the framework reads.
#include "scene/resources/keyword_table.h"

#include "core/text/engine_string.h"

// Turns parameter keywords into numbers by scanning a constant array of pairs in order, so the
// earliest match wins. The two tables defined below are read through it; none of their values is
// -1, which keeps that result free for an unknown word.
int32_t core_cKeywordTable::Lookup(const char* text) const {
  for (uint32_t i = 0; i < m_Count; ++i)
    if (core_StrEqual(m_Pairs[i].keyword, text)) return m_Pairs[i].value;
  return -1;
}

namespace {
const core_KeywordPair k2DNodePairs[] = {
    {"x", 0},      {"PosX", 0},   {"y", 1},      {"PosY", 1},          {"Prio", 2},   {"Hud", 3},
    {"FlipX", 4},  {"FlipY", 5},  {"Scale", 6},  {"ScaleX", 7},        {"ScaleY", 8}, {"ActiveVisible", 9},
    {"Alpha", 10}, {"Rotate", 11}, {"CoefX", 12}, {"CoefY", 13},       {"Bright", 14},
};
// Setting names and their values share this table, so numbers repeat: "Type", "1D" and "NEAREST"
// all give 0.
const core_KeywordPair kTexturePairs[] = {
    {"Type", 0},    {"Filter", 1}, {"Pixel", 2}, {"Intensity", 3}, {"1D", 0},       {"2D", 1},
    {"NEAREST", 0}, {"LINEAR", 1}, {"RGB", 0},   {"RGBA", 1},      {"COLORMAP", 0}, {"ALPHA", 1},
};
}  // namespace

const core_cKeywordTable g_2DNodeKeywords(k2DNodePairs);
const core_cKeywordTable g_TextureKeywords(kTexturePairs);
