// The doll primitive.
#include "scene/dolls/doll.h"

#include <cstring>
#include <new>

#include "core/files/archive_damage.h"
#include "core/params/param.h"
#include "core/params/param_tree.h"
#include "core/text/engine_string.h"
#include "core/util/diagnostics.h"
#include "scene/device/gfx_device.h"
#include "scene/dolls/doll_pose.h"
#include "scene/framesets/anim_desc.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/render_item.h"
#include "scene/resources/res_registry.h"

namespace {
// Part indices are 16-bit in the pose records.
const int kMaxParts = 32767;
}  // namespace

// Siblings with another name are skipped, so an animation may hold other nodes between its frames.
// With both arguments null the answer is null.
const core_cParamNode* zov_DollNextFrame(const core_cParamNode* anim, const core_cParamNode* frame) {
  const core_cParamNode* n = frame ? frame->GetNext() : (anim ? anim->GetFirstChild() : nullptr);
  while (n && std::strcmp(n->GetName(), "Frame") != 0) n = n->GetNext();
  return n;
}

// The parameters are ignored here; the doll stays empty until LoadModel fills it.
zov_c2DDoll::zov_c2DDoll(const char* name, void* scene, const core_cParam*)
    : zov_c2DMovable(name, scene),
      m_DollDesc(nullptr),
      m_ModelDesc(nullptr),
      m_Members(nullptr),
      m_Parts(nullptr),
      m_MemberCount(0),
      m_PartCount(0),
      m_Anim(nullptr),
      m_Frame(nullptr),
      m_FrameCount(0),
      m_Loop(0) {}

zov_c2DDoll::~zov_c2DDoll() { Unload(); }

// Can be called repeatedly, since every pointer is nulled and every count zeroed. LoadModel relies
// on this, both to drop the previous doll and to back out of a failed load. The part table points
// into the member records, and the current animation and frame come from the doll description, so
// all of them are dropped together.
void zov_c2DDoll::Unload() {
  if (m_DollDesc) m_DollDesc->Release();
  if (m_ModelDesc) m_ModelDesc->Release();
  m_DollDesc = nullptr;
  m_ModelDesc = nullptr;
  delete[] m_Parts;
  m_Parts = nullptr;
  delete[] m_Members;
  m_Members = nullptr;
  m_MemberCount = m_PartCount = 0;
  m_Anim = m_Frame = nullptr;
  m_FrameCount = m_Loop = 0;
}

// Null outside the range lets callers pass a pose's part index straight in and skip what is not
// there.
const zov_SpriteBuilt* zov_c2DDoll::GetPart(int32_t i) const {
  return i >= 0 && i < m_PartCount ? m_Parts[i] : nullptr;
}

// Works in stages, each needing the one before: doll file, model file, own member records, part
// table, pose check. A failure after the device is found goes through Unload, so no half-filled
// doll remains. No animation is selected here.
bool zov_c2DDoll::LoadModel(const core_cParam& params) {
  Unload();
  zov_cGfxDevice* device = zov_cResRegistry::GetDevice();
  if (!device) return false;
  // Without a "Dol" parameter the name becomes "NONE.dol".
  core_cString dollName(params.GetString("Dol", "NONE"));
  dollName += ".dol";
  m_DollDesc = device->GetAnimDesc(dollName.Text(), &params);
  if (!m_DollDesc || !m_DollDesc->IsLoaded()) {
    Unload();
    return false;
  }
  // An empty "Model" names no file: the animated item hands its "Model" on
  // even when it has none, and the doll file's own model holds then.
  const char* model = params.GetString("Model", "");
  core_cString modelName(*model ? model : m_DollDesc->GetModel());
  modelName += ".mdl";
  m_ModelDesc = device->GetSpriteDesc(modelName.Text(), &params);
  if (!m_ModelDesc || !m_ModelDesc->GetFile().IsLoaded()) {
    Unload();
    return false;
  }
  const int parts = m_DollDesc->GetAnimatedPartCount();
  // The count comes from the file, so it is bounded before it sizes an allocation.
  if (parts < 0 || parts > kMaxParts) {
    core_Trace("\n%s: animated part count %d refused\n", dollName.Text(), parts);
    vrArchiveNoteUnreadable(dollName.Text());  // refused: damage when an archive holds it
    Unload();
    return false;
  }
  // The doll keeps its own copy of the member records: a second doll on
  // the same (shared) model builds its members again over the model's.
  const zov_SpriteBuilt* built = m_ModelDesc->ReadMembers();
  const int32_t members = built ? m_ModelDesc->GetMemberCount() : 0;
  // At least one record is allocated, so a model without members still gets an array. Such a doll
  // loads only if its file names no animated part.
  zov_SpriteBuilt* own = new (std::nothrow) zov_SpriteBuilt[members ? members : 1]();
  if (!own) {
    Unload();
    return false;
  }
  for (int32_t j = 0; j < members; ++j) own[j] = built[j];
  m_Members = own;
  m_MemberCount = members;
  m_Parts = new (std::nothrow) const zov_SpriteBuilt*[parts ? parts : 1]();
  if (!m_Parts) {
    Unload();
    return false;
  }
  m_PartCount = parts;
  for (int i = 0; i < parts; ++i) {
    const char* wanted = m_DollDesc->GetMemberName(i);
    // The search stops at the first match, so among members of the same name the earliest is
    // taken. Two parts may share one member.
    for (int32_t j = 0; j < m_MemberCount && !m_Parts[i]; ++j) {
      const zov_SpriteMember* m = m_Members[j].member;
      if (m && m->node && std::strcmp(m->node->GetString("Name", ""), wanted) == 0) m_Parts[i] = &m_Members[j];
    }
    if (!m_Parts[i]) {
      core_Trace("\n%s: no member is named %s\n", dollName.Text(), wanted);
      vrArchiveNoteUnreadable(dollName.Text());
      Unload();
      return false;
    }
  }
  // Needs the final part count, as each pose's part index is checked against it.
  if (!zov_DollCheckAnims(*m_DollDesc, m_PartCount)) {
    core_Trace("\n%s: a frame does not fit its data or names a part the doll lacks\n", dollName.Text());
    vrArchiveNoteUnreadable(dollName.Text());
    Unload();
    return false;
  }
  return true;
}

// With a part count of 4, part indices 0 to 3 pass and 4 is refused.
bool zov_DollCheckAnims(const zov_cAnimDesc& desc, int32_t partCount) {
  for (int i = 0; i < desc.GetAnimCount(); ++i) {
    const core_cParamNode* anim = desc.GetAnim(i);
    if (!anim) return false;
    const int frames = anim->GetInt("NbFrame", 0);
    if (frames < 0) return false;
    int seen = 0;
    for (const core_cParamNode* f = zov_DollNextFrame(anim, nullptr); f; f = zov_DollNextFrame(anim, f), ++seen) {
      const int32_t n = zov_DollPoseCount(f);
      if (n < 0) return false;
      for (int32_t k = 0; k < n; ++k) {
        const zov_DollPose pose = zov_DollReadPose(f->GetData() + k * ZOV_DOLL_POSE_SIZE);
        if (pose.part < 0 || pose.part >= partCount) return false;
      }
    }
    // Only too few frames is a fault: "NbFrame" 3 with two "Frame" nodes is refused, with four it
    // is accepted.
    if (seen < frames) return false;
  }
  return true;
}

// When the label is not found, the members keep the pose last shown, since nothing is applied to
// them.
bool zov_c2DDoll::SelectAnim(const char* label) {
  m_Anim = m_DollDesc ? m_DollDesc->FindAnim(label) : nullptr;
  m_Frame = nullptr;
  if (!m_Anim) {
    m_FrameCount = 0;
    m_Loop = 0;
    return false;
  }
  m_FrameCount = m_Anim->GetInt("NbFrame", 0);
  m_Loop = m_Anim->GetInt("Loop", 0);
  m_Frame = zov_DollNextFrame(m_Anim, nullptr);
  ShowFrame();
  return true;
}

// Walks from the first frame each time, so the cost grows with n. With three frames, n = 2 reaches
// the last one; n = 3 steps off the end and leaves the current frame as it was. The loop setting
// plays no part here.
void zov_c2DDoll::SetFrame(int32_t n) {
  if (!m_Anim || n < 0) return;
  const core_cParamNode* f = zov_DollNextFrame(m_Anim, nullptr);
  for (int32_t i = 0; i < n && f; ++i) f = zov_DollNextFrame(m_Anim, f);
  if (!f) return;
  m_Frame = f;
  ShowFrame();
}

// Applies the records in order. A part without a record in this frame keeps what an earlier frame
// gave it.
void zov_c2DDoll::ShowFrame() {
  const int32_t n = zov_DollPoseCount(m_Frame);
  for (int32_t k = 0; k < n; ++k) {
    const zov_DollPose p = zov_DollReadPose(m_Frame->GetData() + k * ZOV_DOLL_POSE_SIZE);
    const zov_SpriteBuilt* part = GetPart(p.part);
    zov_cRenderItem* item = part ? part->item : nullptr;
    if (!item) continue;
    item->SetPos(p.x, p.y);
    item->SetRotation(p.angle);
    // Scales are stored in percent: 150 becomes 1.5. Alpha below is treated the same way.
    item->SetScale(static_cast<float>(p.scaleX) / 100.0f, static_cast<float>(p.scaleY) / 100.0f);
    item->SetPrio(p.priority);
    // Hidden by a negative frame; a later frame re-frames it but leaves it
    // hidden.
    if (p.frame < 0)
      item->SetVisible(false);
    else if (part->sprite)
      part->sprite->SetFrame(p.frame);
    item->SetFlipX(p.flipX != 0);
    item->SetFlipY(p.flipY != 0);
    if (part->sprite) part->sprite->SetAlpha(static_cast<float>(p.alpha) / 100.0f);
  }
}

void zov_c2DDoll::Reference(void* holder) {
  // Only member 0's item is attached here. Without a holder or members the call goes straight to
  // the base.
  if (holder && m_Members && m_MemberCount > 0 && m_Members[0].item)
    static_cast<zov_cTreeNode*>(holder)->AddChild(m_Members[0].item);
  zov_c2DMovable::Reference(holder);
}

// Reaches only the parts posed in the current frame. A part that first appears in a later frame
// does not get the value then, because ShowFrame does not pass it on.
void zov_c2DDoll::SetFlag(uint32_t value) {
  zov_c2DMovable::SetFlag(value);
  const int32_t n = zov_DollPoseCount(m_Frame);
  for (int32_t k = 0; k < n; ++k) {
    const zov_SpriteBuilt* part = GetPart(zov_DollReadPose(m_Frame->GetData() + k * ZOV_DOLL_POSE_SIZE).part);
    if (part && part->sprite) part->sprite->SetFlag(value);
  }
}

// Has the same reach as SetFlag, but the doll's own base is not told.
void zov_c2DDoll::SetEntryAll(float a, float b, float c) {
  const int32_t n = zov_DollPoseCount(m_Frame);
  for (int32_t k = 0; k < n; ++k) {
    const zov_SpriteBuilt* part = GetPart(zov_DollReadPose(m_Frame->GetData() + k * ZOV_DOLL_POSE_SIZE).part);
    if (part && part->sprite) part->sprite->SetEntry(0, a, b, c);
  }
}
