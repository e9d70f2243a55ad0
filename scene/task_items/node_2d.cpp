// The 2D node: its render node and the node keys.
#include "scene/task_items/node_2d.h"

#include <climits>
#include <cstdlib>

#include "scene/items/render_item.h"
#include "scene/resources/keyword_table.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"

namespace {
// Gives a task its place on screen and sets it from the task's parameter list. Create makes the
// render node under the parent's node, or under the scene's root, and stores it in m_RenderNode;
// ApplyParams then walks the list and passes each known key to that node. The numbers here are the
// ones g_2DNodeKeywords.Lookup is compared with, so the table and this list must keep the same
// numbering. Values arrive as text and pass through ToInt or ToFloat, where text that is no number
// gives 0.
enum {
  KEY_X = 0, KEY_Y, KEY_PRIO, KEY_HUD, KEY_FLIP_X, KEY_FLIP_Y, KEY_SCALE, KEY_SCALE_X, KEY_SCALE_Y,
  KEY_ACTIVE_VISIBLE, KEY_ALPHA, KEY_ROTATE, KEY_COEF_X, KEY_COEF_Y, KEY_BRIGHT
};

// The C library's decimal conversion, kept within 32 bits.
int32_t ToInt(const char* text) {
  // Reading stops at the first character that does not fit, so "40px" gives 40. Where long has 64
  // bits, "3000000000" is read whole and then cut to 2147483647.
  const long v = std::strtol(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The decimal sign follows the C locale: "0.5" is read as one half only while that sign is a
// point.
float ToFloat(const char* text) { return static_cast<float>(std::strtod(text, nullptr)); }
}  // namespace

zov_c2DNode::zov_c2DNode(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params) {}

bool zov_c2DNode::Create(int restart) {
  MarkStarted(restart);
  // A restart keeps the node it has and applies the list again, so listed keys return to their
  // first values. Create gives true even when no node could be made.
  if (restart == 0) CreateRenderNode(m_Params.GetInt("UseCoeff", 0));
  if (m_RenderNode) ApplyParams(restart);
  return true;
}

zov_c2DItem* zov_c2DNode::GetParentRenderNode() const {
  zov_cTask* parent = GetParent();
  // Only the direct parent is asked. If it draws nothing, the search goes straight to the scene's
  // root and not to a grandparent.
  if (parent && parent->GetRenderNode()) return parent->GetRenderNode();
  zov_c2DScene* scene = core_GetCurrentScene();
  return scene ? scene->GetRootNode() : nullptr;
}

bool zov_c2DNode::CreateRenderNode(int useCoeff) {
  zov_c2DItem* parentNode = GetParentRenderNode();
  // The scene that owns the parent node makes the new one (every node of a
  // 2D tree is made by a 2D scene); a node without an owner defers to the
  // current scene.
  zov_c2DScene* scene = parentNode && parentNode->GetOwner() ? static_cast<zov_c2DScene*>(parentNode->GetOwner())
                                                             : core_GetCurrentScene();
  if (!scene) return false;
  zov_cRenderItem* node = useCoeff ? scene->Create3DRenderItem(0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f)
                                   : scene->CreateLayer(0, 0, 0, 1.0f, 1.0f);
  if (!node) return false;
  // Without a parent node the new node is still stored, but it hangs under nothing.
  if (parentNode) parentNode->AddChild(node);
  m_RenderNode = node;
  return true;
}

void zov_c2DNode::ApplyParams(int) {
  zov_c2DItem* node = m_RenderNode;
  if (!node) return;
  // This comes before the loop so that "ActiveVisible" 0 can hide the node again. Without that
  // key, a restart shows a node that was hidden meanwhile.
  node->SetVisible(true);
  // List order matters where keys overlap: "Scale" 2 then "ScaleX" 3 gives 3 by 2, while the
  // reverse order gives 2 by 2.
  for (const core_cParamEntry* e = m_Params.First(); e; e = e->Next()) {
    const char* value = e->Value();
    switch (g_2DNodeKeywords.Lookup(e->Name())) {
      case KEY_X:
        node->SetPosX(static_cast<float>(ToInt(value)));
        break;
      case KEY_Y:
        node->SetPosY(static_cast<float>(ToInt(value)));
        break;
      case KEY_PRIO:
        node->SetPrio(ToInt(value));
        break;
      case KEY_FLIP_X:
        node->SetFlipX(ToInt(value) != 0);
        break;
      case KEY_FLIP_Y:
        node->SetFlipY(ToInt(value) != 0);
        break;
      case KEY_SCALE: {
        const float s = ToFloat(value);
        node->SetScale(s, s);
        break;
      }
      case KEY_SCALE_X:
        node->SetScale(ToFloat(value), node->GetScaleY());
        break;
      case KEY_SCALE_Y:
        node->SetScale(node->GetScaleX(), ToFloat(value));
        break;
      case KEY_ACTIVE_VISIBLE: {
        const bool on = ToInt(value) != 0;
        SetEnabled(on);
        node->SetVisible(on);
        break;
      }
      case KEY_ALPHA:
        node->SetAlpha(ToFloat(value));
        break;
      case KEY_ROTATE:
        // The mask keeps the angle within 0 to 4095: 4100 becomes 4, and -1 becomes 4095.
        node->SetRotation(ToInt(value) & 0xFFF);
        break;
      case KEY_COEF_X:
      case KEY_COEF_Y:
        // A node without coefficients gives null and the key is ignored. The value is written
        // straight into the node's array, so the node has to be refreshed afterwards.
        if (float* coef = node->GetCoefficients()) {
          coef[g_2DNodeKeywords.Lookup(e->Name()) == KEY_COEF_X ? 0 : 1] = ToFloat(value);
          node->Refresh(0);
        }
        break;
      case KEY_BRIGHT:
        // Recognised; its value has no meaning yet and the bit is cleared.
        node->SetBright(0);
        break;
      default:  // "Hud" and unknown keys
        break;
    }
  }
}
