// Keyword tables: constant (keyword, value) pairs looked up by keyword,
// wherever a parameter's text selects a number. Built once as static
// objects over constant arrays.
#pragma once
#include <cstdint>

struct core_KeywordPair {
  const char* keyword;
  int32_t value;
};

class core_cKeywordTable {
 public:
  constexpr core_cKeywordTable(uint32_t count, const core_KeywordPair* pairs) : m_Count(count), m_Pairs(pairs) {}
  template <uint32_t N>
  explicit constexpr core_cKeywordTable(const core_KeywordPair (&pairs)[N]) : m_Count(N), m_Pairs(pairs) {}
  virtual ~core_cKeywordTable() {}

  // The value of the first pair whose keyword equals the text exactly (a
  // null text counts as empty); -1 when none does.
  int32_t Lookup(const char* text) const;
  uint32_t Count() const { return m_Count; }

 private:
  uint32_t m_Count;
  const core_KeywordPair* m_Pairs;
};

// The 2D node's keys ("x" and "PosX" 0 ... "Bright" 14).
extern const core_cKeywordTable g_2DNodeKeywords;
// The texture descriptor's keys and their values ("Type" 0 ... "ALPHA" 1).
extern const core_cKeywordTable g_TextureKeywords;
