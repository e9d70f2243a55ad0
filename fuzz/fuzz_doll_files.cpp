// Doll files over arbitrary bytes: the input is split in two parameter
// files, a doll file (".dol") and a model (".mdl"); both are read as the
// drawing device's descriptions would read them, the doll file's poses are
// checked against its part count, and an accepted one has every pose record
// of every frame read back.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/params/param.h"
#include "core/params/param_tree.h"
#include "fuzz/quiet_file_errors.h"
#include "scene/dolls/doll.h"
#include "scene/dolls/doll_pose.h"
#include "scene/framesets/anim_desc.h"
#include "scene/framesets/sprite_desc.h"

namespace {
// Per process (the address differs from run to run): parallel jobs keep
// apart.
std::string Temp(const char* ext) {
  static int anchor;
  return "/tmp/fuzz_doll_" + std::to_string(reinterpret_cast<uintptr_t>(&anchor)) + ext;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietFileErrors();
  static bool ready = [] {
    core_ParamPoolInit(8192, 1);
    return true;
  }();
  (void)ready;
  if (size < 2 || size > (1u << 18)) return 0;
  // The first two bytes: the doll file's share of the rest.
  size_t split = static_cast<size_t>(data[0] | data[1] << 8);
  data += 2;
  size -= 2;
  if (split > size) split = size;
  const std::string dol = Temp(".dol"), mdl = Temp(".mdl");
  if (!WriteFile(dol, data, split) || !WriteFile(mdl, data + split, size - split)) return 0;
  {
    zov_cSpriteDesc model(nullptr, mdl.c_str(), nullptr);
    if (model.GetMemberCount() > model.GetDeclaredMemberCount()) __builtin_trap();
    for (int32_t i = 0; i < model.GetMemberCount(); ++i)
      if (!model.GetMembers()[i].node) __builtin_trap();
    zov_cAnimDesc doll(nullptr, dol.c_str(), nullptr);
    const int parts = doll.GetAnimatedPartCount();
    for (int i = 0; i < parts && i < 64; ++i) doll.GetMemberName(i);
    if (parts >= 0 && zov_DollCheckAnims(doll, parts)) {
      int32_t sum = 0;
      for (int a = 0; a < doll.GetAnimCount(); ++a) {
        const core_cParamNode* anim = doll.GetAnim(a);
        for (const core_cParamNode* f = zov_DollNextFrame(anim, nullptr); f; f = zov_DollNextFrame(anim, f)) {
          const int32_t n = zov_DollPoseCount(f);
          if (n < 0) __builtin_trap();
          for (int32_t k = 0; k < n; ++k) {
            zov_DollPose p = zov_DollReadPose(f->GetData() + k * ZOV_DOLL_POSE_SIZE);
            if (p.part < 0 || p.part >= parts) __builtin_trap();
            sum += p.frame + p.x + p.scaleX;
          }
        }
      }
      (void)sum;
    }
  }
  std::remove(dol.c_str());
  std::remove(mdl.c_str());
  return 0;
}
