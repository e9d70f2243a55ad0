// "2DDoll": a jointed figure. Its members are frame-set sprites on render
// items, built from a model file ("<Model>.mdl", a sprite description); a
// doll file ("<Dol>.dol", an animation description) names which members
// are animated ("NbAnimatedParts" "MemberName" nodes, matched against the
// members' "Name") and holds the poses: "Anim" nodes found by "Label", with
// "NbFrame", "Loop" and their "Frame" nodes, each holding "NbMember" pose
// records (doll_pose.h). The doll draws nothing itself; showing a frame
// places, turns, scales, flips, fades and re-frames its members.
// LoadModel checks both files whole before the doll takes them: every
// animated part names a member, every frame's records fit its data and
// designate an animated part, every animation has its "NbFrame" frames. A
// doll whose files fail is left empty. Main thread only.
#pragma once
#include <cstdint>

#include "scene/primitives/movable_2d.h"

class core_cParamNode;
class zov_cAnimDesc;
class zov_cSpriteDesc;
struct zov_SpriteBuilt;

class zov_c2DDoll : public zov_c2DMovable {
 public:
  zov_c2DDoll(const char* name, void* scene, const core_cParam* params);
  ~zov_c2DDoll() override;

  // 1: releases both descriptions and forgets the members and parts.
  void Unload() override;
  // 4: with a holder (a render node), the first member's item goes under
  // it first; then the reference is counted as for any scene object.
  void Reference(void* holder) override;
  // 9: a doll draws through its members: false.
  bool Draw(zov_cDrawPacket*) override { return false; }
  // 11: passed to the sprites of the current frame's members.
  void SetFlag(uint32_t value) override;
  // 12: colour triple 0 of the current frame's members' sprites.
  virtual void SetEntryAll(float a, float b, float c);

  // "Dol" (default "NONE") + ".dol", then "Model" (default the doll file's
  // "Model") + ".mdl" through the drawing device; the members built and
  // the parts matched. False, the doll left empty, when a file is missing
  // or fails its checks.
  bool LoadModel(const core_cParam& params);
  // The "Anim" with that "Label" becomes current and its first frame is
  // shown; false, no current animation, when none has it.
  bool SelectAnim(const char* label);
  // Shows frame n of the current animation (nothing past its frames).
  void SetFrame(int32_t n);

  int32_t IsLoop() const { return m_Loop; }
  int32_t GetFrameCount() const { return m_FrameCount; }
  int32_t GetPartCount() const { return m_PartCount; }
  // The member record of animated part i (null outside).
  const zov_SpriteBuilt* GetPart(int32_t i) const;
  const core_cParamNode* GetCurrentAnim() const { return m_Anim; }
  const core_cParamNode* GetCurrentFrame() const { return m_Frame; }

 private:
  void ShowFrame();

  zov_cAnimDesc* m_DollDesc;
  zov_cSpriteDesc* m_ModelDesc;
  const zov_SpriteBuilt* m_Members;  // the model's member records
  const zov_SpriteBuilt** m_Parts;   // per animated part, into the members
  int32_t m_MemberCount;
  int32_t m_PartCount;
  const core_cParamNode* m_Anim;
  const core_cParamNode* m_Frame;
  int32_t m_FrameCount;
  int32_t m_Loop;
};

// The poses of every animation of a doll file against its part count: each
// frame's records fit its data and designate a part below partCount, and
// every animation has its "NbFrame" frames. False at the first fault.
bool zov_DollCheckAnims(const zov_cAnimDesc& desc, int32_t partCount);

// The "Frame" child after frame (or the first one of anim when frame is
// null); null when there is none.
const core_cParamNode* zov_DollNextFrame(const core_cParamNode* anim, const core_cParamNode* frame);
