// The camera: which part of the 2D scene a view shows. It holds a scene
// rectangle (whole numbers, centred on 0 by SetSize), a zoom, an angle in
// 4096 steps and a position; the scale between view pixels and scene units
// comes from the view (FitView). It keeps the visible rectangle that render
// items are culled against, converts view points into scene points, and
// builds its 4 x 4 matrix. Its user word (the kind it was made with) names
// the draw list its items go into. Main thread only.
#pragma once
#include <cstdint>

#include "scene/camera/scene_node.h"
#include "scene/maths/transform.h"
#include "scene/objects/box2d.h"

class zov_c2DView;
class zov_c2DItem;

class zov_cCamera : public zov_cSceneNode {
 public:
  // The scene node's Init (scene, kind), then a rectangle of 256 x 192
  // centred on 0, identity matrix, zoom 1, centre and position (0, 0).
  zov_cCamera(void* scene, uint32_t kind);

  // 9: the transformed and visible rectangles from the rectangle, zoom,
  // angle and position.
  void Activate() override { Recompute(); }
  // 12: rebuilds the 4 x 4 matrix when the camera changed; true when it did.
  bool IsActive() override { return ComputeMatrix(); }
  bool ComputeMatrix();
  // 13: a rectangle of that size centred on 0, recomputed.
  virtual void SetSize(float width, float height);
  // 14: the scale from view pixels to scene units (written beside the view
  // it reads, in scene/device/view_2d.cpp).
  virtual void FitView(const zov_c2DView* view);

  void SetPos(float x, float y);
  void SetCenter(const float point[2]);
  void SetZoom(float x, float y);
  void SetAngle(int32_t angle);  // AND 0xFFF
  // The four values truncated to whole numbers.
  void SetRect(float left, float top, float right, float bottom);
  void Recompute();
  // A view point to a scene point.
  void ToScene(const float point[2], float out[2]) const;
  // The visible rectangle brought up to date and tested against the bounds.
  bool IsVisible(const zov_cRect& bounds);

  const zov_cBox2D& GetRect() const { return m_Rect; }
  const zov_cRect& GetVisibleRect() const { return m_Visible; }
  const zov_cRect& GetTransformedRect() const { return m_Transformed; }
  float GetScaleX() const { return m_ScaleX; }
  float GetScaleY() const { return m_ScaleY; }
  float GetPosX() const { return m_PosX; }
  float GetPosY() const { return m_PosY; }
  float GetZoomX() const { return m_ZoomX; }
  float GetZoomY() const { return m_ZoomY; }
  int32_t GetAngle() const { return m_Angle; }
  const float* GetMatrix() const { return m_Matrix; }
  // The layer whose tree the camera draws (the scene's root when null).
  void SetLayer(zov_c2DItem* layer) { m_Layer = layer; }
  zov_c2DItem* GetLayer() const { return m_Layer; }

 private:
  float m_ScaleX, m_ScaleY;
  float m_CenterX, m_CenterY;
  float m_ZoomX, m_ZoomY;
  int32_t m_Angle;
  float m_PosX, m_PosY;
  zov_cBox2D m_Rect;
  zov_cRect m_Transformed;
  zov_cRect m_Visible;
  float m_Matrix[16];
  uint8_t m_Stale;        // the visible rectangle waits for Recompute
  uint8_t m_MatrixStale;  // the 4 x 4 waits for ComputeMatrix
  zov_c2DItem* m_Layer;
};
