// Sprite descriptions: a tree of sprite members read from a parameter file
// named like the resource. Each "Sprite" node is a member (placed, turned,
// scaled, given a frame); a node whose first child is a "Sprite" has
// children, and "Sprite" siblings follow one another. Members are numbered
// depth first, children before following siblings. "Img" nodes name the
// frame sets ("name" gives "<name>.tex"). A file with more members than its
// "NbMembers" is refused (no members).
#pragma once
#include <cstdint>

#include "core/params/param_file.h"
#include "scene/resources/resource.h"

class core_cParam;
class core_cParamNode;
class zov_cFrameSetEx;
class zov_cRenderItem;

struct zov_SpriteMember {
  const core_cParamNode* node;
  float posX, posY;
  int16_t img, priority, rotation, id, flipX, flipY, scaleX, scaleY;
};

// One member built on a scene: its render item, the sprite drawn on it and
// its record.
struct zov_SpriteBuilt {
  zov_cRenderItem* item;
  zov_cFrameSetEx* sprite;
  const zov_SpriteMember* member;
};

class zov_cSpriteDesc : public zov_cResource {
 public:
  // Loads (Load); the parameters are not read.
  zov_cSpriteDesc(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  ~zov_cSpriteDesc() override;
  // Frees the member records.
  void Unload() override;
  // The file, the "Img" count, "NbMembers" member records read from the
  // first "Sprite" node. False when the file does not load or is refused.
  virtual bool Load();

  // "<name>.tex" of the index-th "Img" node ("NULL.tex" when it has no
  // name or there is no such node).
  core_cString GetImageFile(int index) const;

  // Builds the figure on the first 2D scene of the registry's layers: one
  // render item per member (a top member's under the scene's root layer,
  // a child's under its parent's item) with a "FrameSetEx" sprite of the
  // member's image, placed, turned, given its priority and its scale
  // (hundredths); an id below 0 hides it, else frame id is shown. Returns
  // the built members (GetMemberCount of them), null without a scene or
  // members. The items and sprites belong to the scene.
  const zov_SpriteBuilt* ReadMembers();

  const zov_SpriteMember* GetMembers() const { return m_Members; }
  // Members read (at most "NbMembers").
  int32_t GetMemberCount() const { return m_Members ? m_Read : 0; }
  int32_t GetDeclaredMemberCount() const { return m_MemberCount; }
  int32_t GetImgCount() const { return m_ImgCount; }
  const core_cParamFile& GetFile() const { return m_File; }

 private:
  // Fills the member records from node on, in member order; false when
  // there are more than the count.
  bool ReadMember(const core_cParamNode* node);

  core_cParamFile m_File;
  zov_SpriteMember* m_Members;
  int32_t m_Read;  // the records' cursor
  zov_SpriteBuilt* m_Built;
  int32_t m_MemberCount;
  int32_t m_ImgCount;
};

// The walk both the reading and the building follow: the member after node
// (its first child when that is a "Sprite", else the next "Sprite" sibling
// of it or of the nearest parent member that has one); null at the end.
// depth goes up by one into a child and down by one per level climbed.
const core_cParamNode* zov_NextSpriteMember(const core_cParamNode* node, const core_cParamNode* top, int* depth);
