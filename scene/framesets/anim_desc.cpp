// Animation descriptions.
#include "scene/framesets/anim_desc.h"

#include <cstring>

#include "scene/framesets/desc_file_internal.h"

// Loads a parameter file at construction and answers queries straight from its tree, so the nodes
// returned belong to the file held here.
zov_cAnimDesc::zov_cAnimDesc(zov_cResourceMgr* manager, const char* name, const core_cParam*)
    : zov_cResource(manager, name), m_AnimCount(0) {
  Load();
}

bool zov_cAnimDesc::Load() {
  // Cleared first so that a failed load leaves GetAnim with no valid index.
  m_AnimCount = 0;
  if (!m_File.Load(GetPath(), 0)) return false;
  m_AnimCount = zov_DescFileInt(m_File, "NbAnimation", 0);
  return true;
}

const char* zov_cAnimDesc::GetModel() const { return zov_DescFileText(m_File, "Model", "NONE"); }

int zov_cAnimDesc::GetAnimatedPartCount() const { return zov_DescFileInt(m_File, "NbAnimatedParts", 0); }

const char* zov_cAnimDesc::GetMemberName(int i) const {
  const core_cParamNode* node = zov_DescFileNode(m_File, "MemberName", i);
  return node ? node->GetString("Name", "NONE") : "NONE";
}

const core_cParamNode* zov_cAnimDesc::GetAnim(int i) const {
  return i >= 0 && i < m_AnimCount ? zov_DescFileNode(m_File, "Anim", i) : nullptr;
}

const core_cParamNode* zov_cAnimDesc::FindAnim(const char* label) const {
  if (!label) return nullptr;
  for (int i = 0;; ++i) {
    // Stops at the first missing node rather than at the animation count, so nodes past that count
    // are found too; each lookup counts again from the first node.
    const core_cParamNode* node = zov_DescFileNode(m_File, "Anim", i);
    if (!node) return nullptr;
    if (std::strcmp(node->GetString("Label", "NONE"), label) == 0) return node;
  }
}
