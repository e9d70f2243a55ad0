// Parameter-file loading over arbitrary bytes, then the walks over the tree.
#include <cstdint>
#include <cstring>

#include "core/params/param_file.h"
#include "fuzz/param_file_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzParamFileStart();
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t share = data[0] & 1;
  const uint32_t freeBefore = core_ParamPoolFreeCount();
  {
    core_cParamFile file;
    if (file.LoadFromMemory(data + 1, static_cast<uint32_t>(size - 1), share)) {
      core_cParamNode* root = file.GetRoot();
      if (!root) __builtin_trap();
      root->Count("x", 1);
      root->Find(root->GetName(), 1);
      core_cParamNode copy(*root, 1);
      for (core_cParamNode* n = copy.GetFirstChild(); n; n = n->GetNext()) {
        n->GetParams().SetField("_Fuzz", "1");
        n->GetInt("_Size", 0);
      }
    }
  }
  // Every entry taken while loading and copying went back to the pool.
  if (core_ParamPoolFreeCount() != freeBefore) __builtin_trap();
  return 0;
}
