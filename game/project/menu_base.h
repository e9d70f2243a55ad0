// MenuBase: the base of every screen. A screen is a 2D node placed so that
// its local centre point (screen_places.h) shows at the centre of the
// window, with an optional background layer. A click on a child button
// turns into a screen switch (the button names a target type in "ButType")
// or into message 58 with the button's "Id"; message 52 (may the screen be
// left?) is answered 1. Main thread only.
#pragma once
#include "scene/task_items/node_2d.h"

class MenuBase : public zov_c2DNode {
 public:
  MenuBase(zov_cCreator* creator, const char* name, const core_cParam* params);
  ~MenuBase() override;

  int Update() override { return 1; }
  // The main camera to (0, 0) at zoom 1, the 2D node's start, the node at
  // minus the centre point, no background layer. True.
  bool Create(int restart) override;
  // Destroys the background layer, then the common stop.
  void Stop() override;
  int OnPointerPressed(int32_t, int32_t) override { return 0; }
  int OnPointerReleased(int32_t, int32_t) override { return 0; }
  // Unless input is busy, puts input record 0's pointer at (-1000, -1000).
  int OnPointerHeld(int32_t x, int32_t y) override;
  // FollowButton, then 1 (the click is consumed).
  int OnButton(zov_cTask* button) override;
  // 52 answers 1; the rest goes to the engine's dispatcher.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;
  // 15: message 0 (target type, the button's parameters) when the button
  // names a target, else message 58 with its "Id" (default 0).
  virtual int FollowButton(zov_cTask* button);
  // 16: message 60 to the parent.
  virtual int SendMessage60();

  // Makes the child "LayerBG" ("2DLayerEx", {"Lay" = layer}).
  void MakeBackground(const char* layer);
  zov_cTask* GetBackground() const { return m_Background; }

 protected:
  zov_cTask* m_Background;
};
