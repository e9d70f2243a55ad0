// Reading the description files: a value on the root node, else in the file
// header; the i-th node of a name.
#pragma once
#include "core/params/param_file.h"

inline int zov_DescFileInt(const core_cParamFile& file, const char* key, int defaultValue) {
  int fromHeader = file.GetHeaderInt(key, defaultValue);
  return file.GetRoot() ? file.GetRoot()->GetInt(key, fromHeader) : fromHeader;
}

inline const char* zov_DescFileText(const core_cParamFile& file, const char* key, const char* defaultText) {
  return file.GetRoot() ? file.GetRoot()->GetString(key, defaultText) : defaultText;
}

// The first node of that name anywhere in the tree, then, counting from it,
// its index-th following sibling of that name; null when there are fewer.
inline const core_cParamNode* zov_DescFileNode(const core_cParamFile& file, const char* name, int index) {
  const core_cParamNode* node = file.GetRoot() ? file.GetRoot()->Find(name, 1) : nullptr;
  if (index < 0) return nullptr;
  for (; node && index > 0; --index) node = node->GetNext() ? node->GetNext()->Find(name, 0) : nullptr;
  return node;
}
