// The respawn module.
#include "scene/modules/mod_respawn.h"

#include <cstring>

#include "core/text/engine_string.h"
#include "scene/items/item_2d.h"
#include "scene/task/factory.h"

// Duplicates the parent item and reveals the duplicates on a timer. Create only stores the
// settings and sets the state word; the next Update does the copying, and later updates reveal
// copies in array order once OnMessage has set m_Activated. m_Shown is both the number revealed so
// far and the index of the next one.
void zov_ShowItem(zov_cTask* item, bool on) {
  if (!item) return;
  item->SetEnabled(on);
  if (zov_c2DItem* node = item->GetRenderNode()) node->SetVisible(on);
}

zov_cModRespawn::zov_cModRespawn(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params),
      m_Target(nullptr),
      m_Activated(0),
      m_Time(0.0f),
      m_Delay(1.0f),
      m_Number(0),
      m_Shown(0),
      m_Armed(0),
      m_Copies(512, 512) {}

bool zov_cModRespawn::Create(int restart) {
  MarkStarted(restart);
  if (restart == 0) {
    m_Target = GetParent();
    m_Delay = static_cast<float>(m_Params.GetInt("Delay", 1));
    m_Number = m_Params.GetInt("Number", 0);
    if (m_Number < 0) m_Number = 0;
    // The copying waits for Update, which clears this state after one pass; the restart branch
    // leaves it alone, so existing copies are reused.
    m_State = MakeCopies;
    if (zov_cTask* root = core_GetRootTask()) {
      root->SendMessage(ZOV_MSG_ROOT_NOTICE, zov_WordOf(this), 2, 0, 0);
      root->SendMessage(ZOV_MSG_ROOT_NOTICE, zov_WordOf(this), 3, 0, 0);
    }
  } else {
    for (uint32_t i = 0; i < m_Copies.Count(); ++i)
      if (zov_cTask* copy = static_cast<zov_cTask*>(m_Copies.GetPtr(static_cast<int32_t>(i)))) copy->CreateTree();
  }
  m_Time = 0.0f;
  m_Shown = 0;
  m_Activated = 0;
  return true;
}

zov_cTask* zov_cModRespawn::FindTrigger() const {
  if (!m_Target) return nullptr;
  for (zov_cTask* child = m_Target->GetFirstChild(); child; child = child->GetNextSibling())
    if (std::strcmp(child->GetTypeName(), kTriggerType) == 0) return child;
  return nullptr;
}

void zov_cModRespawn::MakeCopy() {
  // Copies become siblings of the target, so without a parent above it none can be made.
  zov_cTask* holder = m_Target ? m_Target->GetParent() : nullptr;
  if (!holder) return;
  zov_cTask* copy = holder->CreateChild(m_Target->GetName().Text(), m_Target->GetTypeName(), 1,
                                        &m_Target->GetParams(), 1, 0);
  if (!copy) return;
  zov_ShowItem(copy, false);
  m_Copies.FindOrAdd(copy);
  // A copy made with an "Activate" action answers the item's trigger.
  if (FindTrigger() && core_StrEqual(copy->GetParams().GetString("Action", ""), "Activate")) ++m_Armed;
}

int zov_cModRespawn::Update() {
  if (m_State == MakeCopies) {
    for (int32_t i = 0; i < m_Number; ++i) MakeCopy();
    m_State = 0;
  }
  // MakeCopy can fail and add nothing, so the array may hold fewer than m_Number copies; the
  // second bound keeps the index inside it.
  if (m_Activated && m_Shown < m_Number && static_cast<uint32_t>(m_Shown) < m_Copies.Count()) {
    m_Time += m_TimeFactor;
    // With a delay of 2 and a time factor of 0.5, m_Time reaches 2.0 on the fourth update. Any
    // excess is dropped by the reset, and at most one copy appears per update.
    if (m_Time >= m_Delay) {
      zov_ShowItem(static_cast<zov_cTask*>(m_Copies.GetPtr(m_Shown)), true);
      ++m_Shown;
      m_Time = 0.0f;
    }
  }
  return 1;
}

int zov_cModRespawn::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  if (code == ZOV_MSG_ACTION) {
    const core_cParam* list = zov_ObjectOf<const core_cParam>(a);
    if (list && core_StrEqual(list->GetString("Action", ""), "Activate")) m_Activated = 1;
    return 1;
  }
  return zov_cTask::OnMessage(code, a, b, c);
}
