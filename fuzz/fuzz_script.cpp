// Compiled scripts over arbitrary bytes: the whole-file check, then an
// accepted script run for a number of frames against a target that answers
// every message, so the waits end and the commands go on.
#include <cstdint>
#include <vector>

#include "core/params/param.h"
#include "fuzz/quiet_file_errors.h"
#include "scene/script/script.h"

namespace {
class Target : public zov_cTask {
 public:
  Target() : zov_cTask(nullptr, "target", nullptr) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override {}
  int OnMessage(int code, zov_MsgWord, zov_MsgWord, zov_MsgWord) override {
    static const char* const kReplies[] = {"ok", "quartier", "x", ""};
    if (script) script->SetReply(kReplies[(code + turn++) % 4]);
    return 1;
  }
  zov_cScript* script = nullptr;
  uint32_t turn = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietFileErrors();
  static bool ready = [] {
    core_ParamPoolInit(8192, 1);
    return true;
  }();
  (void)ready;
  if (size > (1u << 16)) return 0;
  const uint32_t freeBefore = core_ParamPoolFreeCount();
  {
    std::vector<uint8_t> bytes(data, data + size);
    Target target;
    zov_cScript script(nullptr, "fuzz", nullptr);
    target.script = &script;
    if (script.LoadScriptBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr)) {
      script.SetTarget(&target);
      for (int frame = 0; frame < 64 && script.HasCode() && !script.IsFinished(); ++frame) {
        script.Update();
        if (script.GetDepth() < 0 || script.GetDepth() > ZOV_SCP_MAX_DEPTH) __builtin_trap();
      }
    } else if (script.HasCode() || script.GetObjectCount() != 0) {
      __builtin_trap();
    }
    script.Stop();
  }
  if (core_ParamPoolFreeCount() != freeBefore) __builtin_trap();
  return 0;
}
