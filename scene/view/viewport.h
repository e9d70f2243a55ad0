// The viewport (type name "2DViewport"): the task that puts a view of the
// 2D scene on a display. Its Create makes the view on the display named by
// "RenderTarget" (the main display by default), takes or makes the scene
// camera (entry 0) and, with "HasHud", a head-up camera (entry 1) with its
// own layer, which becomes the viewport's render node. Keys: "TopX",
// "TopY", "Width", "Height" (floats, defaults 0, 0, 1, 1), "RenderTarget",
// "Ratio" (1: fractions of the display, 0: pixels), "WidthTarget",
// "HeightTarget" (the scene area seen; default the view's size), "Center"
// (the camera stands at half the target size), "Camera" (a camera handed
// over), "NoCamera", "MotionBlur", "Input" (the viewport listens to input),
// "HasHud", "Clear" (default 1). "RenderTarget" and "Camera" are objects
// written as numbers (core_cParam::SetHandle).
//
// As an input listener it turns display points into scene points: pointer
// messages go, in head-up space, to its first child's subtree, then, in
// scene space, to its parent (the mode manager, and so the current screen).
// Main thread only.
#pragma once
#include "scene/task/task.h"

class zov_c2DView;
class zov_cCamera;
class zov_cSceneObject;

class zov_c2DViewport : public zov_cTask {
 public:
  zov_c2DViewport(zov_cCreator* creator, const char* name, const core_cParam* params);
  // The head-up line goes back to its creator.
  ~zov_c2DViewport() override;

  int Update() override { return 0; }
  bool Create(int restart) override;
  // The head-up node stays with the scene; the listener entry goes.
  void Stop() override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;

  zov_c2DView* GetView() const { return m_View; }
  zov_cCamera* GetViewEntry(int n) const;
  zov_cSceneObject* GetLine() const { return m_Line; }
  // A display point in the space of camera entry n: divided by the
  // camera's scale, less half the camera's rectangle (half the view without
  // a camera), through the camera's inverse transform.
  void ToCameraSpace(float x, float y, int n, float out[2]) const;

 private:
  zov_c2DView* m_View;
  zov_cSceneObject* m_Line;
};
