// The level layer task.
#include "scene/layers/layer_task.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "core/params/param_file.h"
#include "scene/items/item_2d.h"
#include "scene/layers/layer_item.h"
#include "scene/nodes/updater.h"
#include "scene/task/task_messages.h"

// Runs one layer of a level as a task: it links itself to other layers, sets up its render node,
// makes the drawable layer item and creates sub-layer and item tasks. Create calls Init on a first
// start only. When the Lay parameter names a description file, Init copies its settings into
// m_Params before the later steps read them, and only then builds sub-layers, curves and items
// from its tree. Links between layers are plain pointers that Init and LinkAfterParent set and
// Unlink takes apart on destruction.
zov_c2DLayerEx::zov_c2DLayerEx(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_c2DNode(creator, name, params), m_ParentLayer(nullptr), m_NextLayer(nullptr), m_PrevLayer(nullptr),
      m_FirstChild(nullptr), m_NextSibling(nullptr), m_Words{0, 0}, m_PlaceX(0), m_PlaceY(0), m_Floats{0, 0},
      m_Curves(nullptr), m_CurveCount(0), m_File(nullptr), m_Item(nullptr), m_PrioFactor(1) {}

zov_c2DLayerEx::~zov_c2DLayerEx() {
  zov_FreeCurves(m_Curves, m_CurveCount);
  Unlink();
  // The layer item belongs to the render node that draws it (its holder).
  m_Item = nullptr;
  delete m_File;
}

// Children lose their parent pointer so that their own Unlink won't reach into this layer after it
// is gone. A neighbour is patched only if it still points back here, which leaves one that has
// since been linked elsewhere untouched. With all links cleared, a second call does nothing.
void zov_c2DLayerEx::Unlink() {
  if (m_ParentLayer) {
    zov_c2DLayerEx** link = &m_ParentLayer->m_FirstChild;
    while (*link && *link != this) link = &(*link)->m_NextSibling;
    if (*link) *link = m_NextSibling;
  }
  for (zov_c2DLayerEx* c = m_FirstChild; c; c = c->m_NextSibling) c->m_ParentLayer = nullptr;
  if (m_NextLayer && m_NextLayer->m_PrevLayer == this) m_NextLayer->m_PrevLayer = m_PrevLayer;
  if (m_PrevLayer && m_PrevLayer->m_NextLayer == this) m_PrevLayer->m_NextLayer = m_NextLayer;
  m_ParentLayer = m_NextLayer = m_PrevLayer = m_FirstChild = m_NextSibling = nullptr;
}

bool zov_c2DLayerEx::Create(int restart) {
  zov_c2DNode::Create(restart);
  // A restart stops here, so the file, the layer item and the child tasks are not made a second
  // time.
  if (restart) return true;
  return Init();
}

// Appends at the end, so children stay in the order they were linked. The child must not be in
// another list, because its sibling link is overwritten; linking a layer to itself is refused, as
// it would form a loop.
void zov_c2DLayerEx::LinkAfterParent(zov_c2DLayerEx* child) {
  if (!child || child == this) return;
  child->m_ParentLayer = this;
  child->m_NextSibling = nullptr;
  zov_c2DLayerEx** link = &m_FirstChild;
  while (*link) link = &(*link)->m_NextSibling;
  *link = child;
}

bool zov_c2DLayerEx::Init() {
  m_Words[0] = m_Words[1] = 0;
  // The description file, read once by the top layer.
  const char* lay = m_Params.GetString("Lay", "_NULL_");
  const core_cParamNode* tree = nullptr;
  if (std::strcmp(lay, "_NULL_") != 0) {
    core_cString path(lay);
    path += ".boo";
    m_File = new (std::nothrow) core_cParamFile();
    // A failed load leaves before any link or child is made, so only the file object needs
    // cleaning up.
    if (!m_File || !m_File->Load(path, 0)) {
      delete m_File;
      m_File = nullptr;
      return false;
    }
    tree = m_File->GetRoot();
    char text[32];
    m_Params.SetField("GfxFile", tree->GetString("GfxFile", "NULL"));
    // This handle points into the tree owned by m_File, so the file has to outlive its use.
    m_Params.SetHandle("FromBoo", tree->GetFirstChild());
    m_Params.SetField("LayerId", "0");
    std::snprintf(text, sizeof text, "%d", tree->GetInt("TileWidth", 16));
    m_Params.SetField("TileWidth", text);
    std::snprintf(text, sizeof text, "%d", tree->GetInt("TileHeight", 16));
    m_Params.SetField("TileHeight", text);
    m_Params.SetField("ClusterFile", tree->GetString("ClusterFile", "NULL"));
    m_Params.SetField("TextureWidth", tree->GetString("TextureWidth", "1024"));
    m_Params.SetField("TextureHeight", tree->GetString("TextureHeight", "1024"));
    // The file is now taken in; whatever receives m_Params later sees no file left to read.
    m_Params.SetField("Lay", "_NULL_");
  }

  // Links.
  zov_c2DLayerEx* parent = static_cast<zov_c2DLayerEx*>(m_Params.GetHandle("ParentLayer"));
  // A layer without a parent joins its neighbours in both directions; a sub-layer goes on its
  // parent's child list instead and ignores NextLayer and PrevLayer.
  if (!parent) {
    m_NextLayer = static_cast<zov_c2DLayerEx*>(m_Params.GetHandle("NextLayer"));
    m_PrevLayer = static_cast<zov_c2DLayerEx*>(m_Params.GetHandle("PrevLayer"));
    if (m_NextLayer == this) m_NextLayer = nullptr;
    if (m_PrevLayer == this) m_PrevLayer = nullptr;
    if (m_NextLayer) m_NextLayer->m_PrevLayer = this;
    if (m_PrevLayer) m_PrevLayer->m_NextLayer = this;
  } else {
    parent->LinkAfterParent(this);
  }
  // Passes on the other layer's drawable item, which is null until that layer's Init has made it.
  if (zov_c2DLayerEx* shape = static_cast<zov_c2DLayerEx*>(m_Params.GetHandle("WX2DLayerPtr")))
    m_Params.SetHandle("ShapeLayerPtr", shape->m_Item);

  zov_c2DItem* node = GetRenderNode();
  m_PrioFactor = m_Params.GetInt("PrioFactor", 1);
  // With a factor of 10, LayerId 2 and Prio 3, the priority is 10 * 2 + 3 = 23.
  if (node) node->SetPrio(m_PrioFactor * m_Params.GetInt("LayerId", 0) + m_Params.GetInt("Prio", 0));

  if (tree) {
    m_Label = tree->GetString("Label", "");
    if (float* coef = node ? node->GetCoefficients() : nullptr) {
      coef[0] = tree->GetFloat("CoefX", 1.0f);
      coef[1] = tree->GetFloat("CoefY", 1.0f);
    }
    // Copied only where the file has a value, so parameters given by the creator survive
    // otherwise. This comes before CreateObject, which is handed m_Params.
    for (const char* key : {"OffsetX", "OffsetY", "Alpha"}) {
      const char* value = tree->GetString(key, nullptr);
      if (value) m_Params.SetField(key, value);
    }
    if (node) node->SetAlpha(tree->GetFloat("Alpha", 1.0f));
  }

  // The drawable layer item in the node's scene.
  if (node && node->GetOwner()) {
    zov_cSceneObject* object = node->GetOwner()->CreateObject(GetName().Text(), "2DLayerEx", &m_Params);
    // Null when nothing was created or the object is of another type; the layer then carries on
    // without a drawable.
    m_Item = dynamic_cast<zov_c2DLayerItem*>(object);
    if (m_Item) {
      node->SetDevice(m_Item);
      node->SetVisible(true);
    }
  }

  if (tree) {
    // Sub-layers.
    for (const core_cParamNode* child = tree->GetFirstChild(); child; child = child->GetNext()) {
      if (std::strcmp(child->GetName(), "Layer") != 0) continue;
      // A label of "3" names the child Lay3; a missing or non-numeric label gives Lay0.
      const int n = static_cast<int>(std::strtol(child->GetString("Label", "0"), nullptr, 10));
      char name[32], factor[16];
      std::snprintf(name, sizeof name, "Lay%d", n);
      std::snprintf(factor, sizeof factor, "%d", m_PrioFactor);
      core_cParam params(&child->GetParams());
      // Set after the child's own parameters are taken, so these values win. The shared factor
      // keeps sub-layer priorities on the same scale as this layer's.
      params.SetHandle("ParentLayer", this).SetField("NextLayer", "0").SetField("PrioFactor", factor);
      CreateChild(name, "2DLayerEx", 1, &params, 1, 0);
    }
    ReadCurves(tree);
    if (tree->GetFirstChild()) CreateItems(this, tree->GetFirstChild());
  }
  // Keeps the negated start position, with the fraction cut off: 12.7 becomes -12.
  m_PlaceX = node ? -static_cast<int32_t>(node->GetPosX()) : 0;
  m_PlaceY = node ? -static_cast<int32_t>(node->GetPosY()) : 0;
  m_Floats[0] = m_Params.GetFloat("OffsetX", 0.0f);
  m_Floats[1] = m_Params.GetFloat("OffsetY", 0.0f);
  return true;
}

void zov_c2DLayerEx::CreateItems(zov_cTask* parent, const core_cParamNode* node) {
  // Depth first over siblings with an explicit stack of (parent, node).
  struct Step {
    zov_cTask* parent;
    const core_cParamNode* node;
  };
  Step stack[64];
  int depth = 0;
  stack[depth++] = {parent, node};
  while (depth > 0) {
    Step s = stack[--depth];
    if (!s.node) continue;
    // The sibling comes after the node's own subtree.
    if (s.node->GetNext()) stack[depth++] = {s.parent, s.node->GetNext()};
    // Skipping a node also skips its subtree, but its siblings are already on the stack.
    if (std::strcmp(s.node->GetName(), "Item") != 0) continue;
    core_cString type(s.node->GetString("TaskType", ""));
    if (type.Length() == 0) continue;
    // The final type is the two names joined: "Misc" with a Type of "A" becomes "MiscA".
    if (type == "Misc" || type == "Obstacle") {
      type += s.node->GetString("Type", "");
    } else if (type == "Boss") {
      type = s.node->GetString("Dol", "");
    } else if (type == "Trigger") {
      // Looks at this layer's parent, not at the parent of the item being made.
      zov_cTask* up = GetParent();
      if (up && std::strcmp(up->GetTypeName(), "MultiLevelNode") == 0) type = "MultiTrigger";
    }
    zov_cTask* made = s.parent ? s.parent->CreateChild(s.node->GetString("TaskName", "NULL"), type.Text(), 0,
                                                        &s.node->GetParams(), 1, 0)
                               : nullptr;
    if (made) s.parent->SendToParent(ZOV_MSG_CLIMB, zov_WordOf(made), 0, 0);
    // Children are created under the new task, so they are passed over when it could not be made,
    // and also when the stack is full.
    if (made && s.node->GetFirstChild() && depth < 64) stack[depth++] = {made, s.node->GetFirstChild()};
  }
}

void zov_c2DLayerEx::ReadCurves(const core_cParamNode* tree) {
  // The old curves go first, using the old count, because the next line overwrites both.
  zov_FreeCurves(m_Curves, m_CurveCount);
  m_Curves = zov_ReadCurves(tree, &m_CurveCount);
}

int32_t zov_c2DLayerEx::FindCurve(float x, float y, int32_t* curveY, int32_t* type, int32_t* angle) const {
  return zov_FindCurve(m_Curves, m_CurveCount, x, y, curveY, type, angle);
}
