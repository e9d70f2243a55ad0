// Sprite descriptions: the member records of a parameter file.
#include "scene/framesets/sprite_desc.h"

#include <cstring>
#include <new>

#include "core/files/archive_damage.h"
#include "core/params/param.h"
#include "core/util/diagnostics.h"
#include "scene/framesets/desc_file_internal.h"

namespace {

// Members stored in 16-bit fields by their users: more than this is not a
// description.
const int kMaxMembers = 0xFFFF;

// Reads a tree of sprite nodes into a flat array of member records, and names the image files that
// go with them. Load sizes the array from the declared count, then ReadMember walks the tree
// through zov_NextSpriteMember and fills one record per node, with m_Read as the cursor. Each
// record points back at its node in m_File, so the records must be dropped before the file is
// loaded again.
bool IsSprite(const core_cParamNode* node) { return node && std::strcmp(node->GetName(), "Sprite") == 0; }

int16_t Field(const core_cParamNode* node, const char* key, int defaultValue) {
  return static_cast<int16_t>(node->GetInt(key, defaultValue));
}

}  // namespace

// Start with depth 0 and hand the same variable to each call. For A with children B and C,
// followed by D, the walk gives A, B, C, D with depths 0, 1, 1, 0.
const core_cParamNode* zov_NextSpriteMember(const core_cParamNode* node, const core_cParamNode* top, int* depth) {
  if (IsSprite(node->GetFirstChild())) {
    ++*depth;
    return node->GetFirstChild();
  }
  // Climb until a member with a following "Sprite" sibling; the walk never
  // climbs above the first member's level.
  for (const core_cParamNode* n = node; n;) {
    if (IsSprite(n->GetNext())) return n->GetNext();
    // Tested after the sibling check, so following siblings of the first member are still visited
    // while its parent is not.
    if (n == top || *depth == 0) return nullptr;
    n = n->GetParent();
    --*depth;
  }
  return nullptr;
}

zov_cSpriteDesc::zov_cSpriteDesc(zov_cResourceMgr* manager, const char* name, const core_cParam*)
    : zov_cResource(manager, name), m_Members(nullptr), m_Read(0), m_Built(nullptr), m_MemberCount(0),
      m_ImgCount(0) {
  Load();
}

zov_cSpriteDesc::~zov_cSpriteDesc() { Unload(); }

void zov_cSpriteDesc::Unload() {
  delete[] m_Built;
  m_Built = nullptr;
  delete[] m_Members;
  m_Members = nullptr;
  m_Read = 0;
}

bool zov_cSpriteDesc::Load() {
  Unload();
  if (!m_File.Load(GetPath(), 0)) return false;
  m_ImgCount = m_File.GetRoot() ? m_File.GetRoot()->Count("Img", 1) : 0;
  int members = zov_DescFileInt(m_File, "NbMembers", 0);
  if (members < 0 || members > kMaxMembers) {
    core_Assert(0, "(zov_cSpriteDesc) %s: \"NbMembers\" out of range\n", m_Name.Text());
    vrArchiveNoteUnreadable(GetPath().Text());  // refused: damage when an archive holds it
    return false;
  }
  m_MemberCount = members;
  // At least one element, so null means a failed allocation and not an empty description.
  m_Members = new (std::nothrow) zov_SpriteMember[members ? members : 1]();
  if (!m_Members) return false;
  const core_cParamNode* first = m_File.GetRoot() ? m_File.GetRoot()->Find("Sprite", 1) : nullptr;
  // Fewer members than declared are accepted; m_Read then holds the real number.
  if (first && !ReadMember(first)) {
    core_Assert(0, "(zov_cSpriteDesc) %s: more members than \"NbMembers\"\n", m_Name.Text());
    vrArchiveNoteUnreadable(GetPath().Text());
    Unload();
    return false;
  }
  return true;
}

bool zov_cSpriteDesc::ReadMember(const core_cParamNode* node) {
  int depth = 0;
  for (const core_cParamNode* n = node; n; n = zov_NextSpriteMember(n, node, &depth)) {
    // Checked before the slot is taken, so the array is not overrun; a count of 0 with one
    // "Sprite" node fails here.
    if (m_Read >= m_MemberCount) return false;
    zov_SpriteMember& m = m_Members[m_Read++];
    m.node = n;
    m.posX = static_cast<float>(n->GetInt("pos_x", 0));
    m.posY = static_cast<float>(n->GetInt("pos_y", 0));
    m.img = Field(n, "img", 0);
    m.priority = Field(n, "priority", 0);
    m.rotation = Field(n, "rotation", 0);
    m.id = Field(n, "id", -1);
    m.flipX = Field(n, "flip_x", 0);
    m.flipY = Field(n, "flip_y", 0);
    m.scaleX = Field(n, "scale_x", 0);
    m.scaleY = Field(n, "scale_y", 0);
  }
  return true;
}

core_cString zov_cSpriteDesc::GetImageFile(int index) const {
  const core_cParamNode* img = zov_DescFileNode(m_File, "Img", index);
  core_cString name;
  name.Format("%s.tex", img ? img->GetString("name", "NULL") : "NULL");
  return name;
}
