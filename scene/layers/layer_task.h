// The level layer task (type name "2DLayerEx"): a 2D node standing for one
// layer of a level. From its parameters (or the ".boo" description file
// that "Lay" names) it makes the drawable layer item of the same type name
// in its scene, links itself to its neighbours for parallax ("ParentLayer",
// "NextLayer", "PrevLayer": layer handles), makes one sub-layer task per
// "Layer" node, reads the level's ground curves and creates the level's
// tasks from its "Item" nodes: the type name is the node's "TaskType",
// followed by its "Type" for "Misc" and "Obstacle", its "Dol" for "Boss",
// and "MultiTrigger" for a "Trigger" under a "MultiLevelNode". Each task
// made is announced with message 50 (a = the task) from the parent task.
// Main thread only.
#pragma once
#include <cstdint>

#include "scene/task_items/node_2d.h"
#include "scene/layers/layer_curves.h"

class core_cParamFile;
class core_cParamNode;
class zov_c2DLayerItem;

class zov_c2DLayerEx : public zov_c2DNode {
 public:
  zov_c2DLayerEx(zov_cCreator* creator, const char* name, const core_cParam* params);
  ~zov_c2DLayerEx() override;

  // The node's set-up, then Init. False when the ".boo" file fails to load.
  bool Create(int restart) override;
  void Stop() override { zov_c2DNode::Stop(); }
  bool Init();
  // 15: the level's tasks from "Item" nodes, depth first.
  virtual void CreateItems(zov_cTask* parent, const core_cParamNode* node);
  void ReadCurves(const core_cParamNode* tree);
  // The ground under a point (FindCurve over this layer's curves).
  int32_t FindCurve(float x, float y, int32_t* curveY, int32_t* type, int32_t* angle) const;
  // Appends child at the end of this layer's chain of child layers.
  void LinkAfterParent(zov_c2DLayerEx* child);

  zov_c2DLayerEx* GetParentLayer() const { return m_ParentLayer; }
  zov_c2DLayerEx* GetNextLayer() const { return m_NextLayer; }
  zov_c2DLayerEx* GetPrevLayer() const { return m_PrevLayer; }
  zov_c2DLayerEx* GetFirstChildLayer() const { return m_FirstChild; }
  zov_c2DLayerEx* GetNextSiblingLayer() const { return m_NextSibling; }
  zov_c2DLayerItem* GetLayerItem() const { return m_Item; }
  const zov_cCurve* GetCurves() const { return m_Curves; }
  int32_t GetCurveCount() const { return m_CurveCount; }
  int32_t GetPlaceX() const { return m_PlaceX; }
  int32_t GetPlaceY() const { return m_PlaceY; }
  const core_cString& GetLabel() const { return m_Label; }

 private:
  void Unlink();

  zov_c2DLayerEx* m_ParentLayer;
  zov_c2DLayerEx* m_NextLayer;
  zov_c2DLayerEx* m_PrevLayer;
  zov_c2DLayerEx* m_FirstChild;
  zov_c2DLayerEx* m_NextSibling;  // in the parent's chain of child layers
  int32_t m_Words[2];
  int32_t m_PlaceX, m_PlaceY;
  float m_Floats[2];
  zov_cCurve* m_Curves;
  int32_t m_CurveCount;
  core_cParamFile* m_File;
  zov_c2DLayerItem* m_Item;
  int32_t m_PrioFactor;
  core_cString m_Label;
};
