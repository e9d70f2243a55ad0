// The 2D node (type name "2DNode"): the task that owns a place on screen.
// Its Create gives the task a render node, made by the scene that owns the
// parent task's render node and hung at the front of that node's children
// (under the current scene's root when the parent draws nothing), and sets
// the node from the creation parameters in list order:
//   "x"/"PosX", "y"/"PosY" (whole numbers: "12.7" gives 12.0), "Prio",
//   "Hud" (no effect), "FlipX", "FlipY", "Scale", "ScaleX", "ScaleY",
//   "ActiveVisible" (the task's enabled byte and the node's visibility),
//   "Alpha", "Rotate" (AND 0xFFF), "CoefX", "CoefY" (coefficient nodes,
//   made with "UseCoeff" 1, only), "Bright" (clears the bright bit).
// Unknown keys are ignored; values that are not numbers give 0. Menus and
// items with a place on screen derive from it. Main thread only.
#pragma once
#include "scene/task/task.h"

class zov_cRenderItem;

class zov_c2DNode : public zov_cTask {
 public:
  zov_c2DNode(zov_cCreator* creator, const char* name, const core_cParam* params);

  int Update() override { return 0; }
  // The common start step; with restart 0 a new render node ("UseCoeff"
  // non-zero: a coefficient node); then the parameters. A restart without a
  // render node (a stopped task) applies nothing. True.
  bool Create(int restart) override;
  void Stop() override { zov_cTask::Stop(); }

  // The parent task's render node, else the current scene's root node (null
  // when there is no scene).
  zov_c2DItem* GetParentRenderNode() const;
  // Makes the render node under GetParentRenderNode and stores it; false
  // when there is no scene to make it or memory is short.
  bool CreateRenderNode(int useCoeff);
  // Makes the render node visible and applies every known key in order.
  void ApplyParams(int restart);
};
