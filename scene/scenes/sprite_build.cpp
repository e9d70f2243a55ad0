// Sprite descriptions built as figures: the members' render items and
// sprites made on the first 2D scene of the registry's layers. It sits with
// the scenes since it is the scene that makes and owns what is built.
#include <new>
#include <vector>

#include "core/params/param.h"
#include "core/util/link.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/items/render_item.h"
#include "scene/nodes/tree_node.h"
#include "scene/nodes/updater.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"

const zov_SpriteBuilt* zov_cSpriteDesc::ReadMembers() {
  zov_c2DScene* scene = nullptr;
  for (core_cLink* l = zov_cResRegistry::GetLayerList(); l && !scene; l = l->m_Next)
    scene = dynamic_cast<zov_c2DScene*>(static_cast<core_cUpdater*>(l));
  if (!scene || !m_Members || m_Read == 0) return nullptr;
  delete[] m_Built;
  m_Built = new (std::nothrow) zov_SpriteBuilt[m_Read]();
  if (!m_Built) return nullptr;
  // The item of the member last built at each depth: a member's parent is
  // the one a level above it.
  std::vector<zov_cRenderItem*> parents;
  int depth = 0;
  const core_cParamNode* first = m_Members[0].node;
  const core_cParamNode* n = first;
  for (int32_t i = 0; i < m_Read && n; ++i, n = zov_NextSpriteMember(n, first, &depth)) {
    const zov_SpriteMember& m = m_Members[i];
    zov_SpriteBuilt& b = m_Built[i];
    b.member = &m;
    parents.resize(size_t(depth) + 1);
    zov_cRenderItem* item = scene->CreateLayer(0, 0, 0, 1.0f, 1.0f);
    if (!item) continue;
    zov_cTreeNode* parent = depth > 0 ? static_cast<zov_cTreeNode*>(parents[size_t(depth) - 1]) : scene->GetRootNode();
    if (parent) parent->AddChild(item);
    parents[size_t(depth)] = item;
    b.item = item;
    core_cParam params;
    params.SetField("FrameSet", GetImageFile(m.img).Text());
    b.sprite = dynamic_cast<zov_cFrameSetEx*>(scene->CreateFrameSetEx(m_Name.Text(), &params, 0));
    if (b.sprite) item->SetDevice(b.sprite);
    item->SetPos(m.posX, m.posY);
    item->SetRotation(m.rotation);
    item->SetPrio(m.priority);
    item->SetScale(float(m.scaleX) * 0.01f, float(m.scaleY) * 0.01f);
    if (m.id < 0)
      item->SetVisible(false);
    else if (b.sprite)
      b.sprite->SetFrame(m.id);
  }
  return m_Built;
}
