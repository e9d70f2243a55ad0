// 2D nodes of the draw tree. A zov_c2DItem holds local values (position,
// scale, flips, angle in 4096 steps, alpha, priority, bright bit) and
// inheritance switches, and computes its world values from its parent's
// when the scene updates the tree (or when a world value is read). Every
// setter refreshes the node (Refresh (0)), so only changed branches are
// recomputed. Main thread only.
#pragma once
#include <cstdint>

#include "scene/maths/transform.h"
#include "scene/nodes/tree_node.h"

class zov_c2DMovable;
class zov_cCamera;
class zov_c3DArray;

class zov_c2DItem : public zov_cTreeNode {
 public:
  zov_c2DItem();

  // Virtual operations after those of zov_cTreeNode.
  const float* GetTransform() override;                           // 3: the 2 x 2 and translation
  virtual void Spare(uintptr_t, uintptr_t) {}                     // 8
  virtual void HookObject() {}                                    // 9
  // 10: the coefficient pair; null on a plain item (not writable).
  virtual float* GetCoefficients() { return nullptr; }
  // 11: own bounds from the drawing device, subtree bounds from the children.
  virtual void ComputeBounds() {}
  // 12: sorts what is visible into the draw lists.
  virtual void Collect(zov_cCamera* camera, zov_c3DArray* lists, uint32_t frame) {}

  // The owner and local values; flips 1.0, every inheritance switch on.
  void Init(core_cUpdater* owner, float x, float y, int32_t angle, float scaleX, float scaleY, float alpha,
            uint32_t bright);

  // Setters: store and Refresh (0).
  void SetPosX(float x);
  void SetPosY(float y);
  void SetPos(float x, float y);
  void Move(float dx, float dy);
  void SetScale(float x, float y);
  void SetFlipX(bool on);
  void SetFlipY(bool on);
  void SetRotation(int32_t angle);  // AND 0xFFF
  void SetAlpha(float alpha);
  void SetBright(uint32_t value);   // bit 0
  void SetPrio(int32_t prio);       // flag word = prio x 2 + drawable bit
  // Inheritance switches: position and scale, angle, alpha, bright bit.
  void SetInherit(bool posScale, bool angle, bool alpha, bool bright);
  // Stores the drawing device and takes a reference on it; the previous
  // one is released.
  void SetDevice(zov_c2DMovable* device);
  zov_c2DMovable* GetDevice() const { return m_Device; }

  float GetPosX() const { return m_X; }
  float GetPosY() const { return m_Y; }
  float GetScaleX() const { return m_ScaleX; }
  float GetScaleY() const { return m_ScaleY; }
  float GetFlipX() const { return m_FlipX; }
  float GetFlipY() const { return m_FlipY; }
  int32_t GetRotation() const { return m_Angle; }
  float GetAlpha() const { return m_Alpha; }

  // World values, recomputed first when this node or an ancestor changed.
  float GetWorldX();
  float GetWorldY();
  float GetWorldScaleX();
  float GetWorldScaleY();
  int32_t GetWorldAngle();
  float GetWorldAlpha();
  int32_t GetWorldPrioNow();
  bool IsBright();

  ~zov_c2DItem() override;

 protected:
  void UpdateWorld() override;
  // Brings this node's world values up to date (ancestors first); true when
  // they were recomputed.
  bool Bring();

  float m_X, m_Y;
  float m_ScaleX, m_ScaleY;
  float m_FlipX, m_FlipY;
  int32_t m_Angle;
  float m_Alpha;
  uint32_t m_Bright;
  uint8_t m_InheritPosScale, m_InheritAngle, m_InheritAlpha, m_InheritBright;
  float m_WorldX, m_WorldY;
  float m_WorldScaleX, m_WorldScaleY;
  float m_WorldFlipX, m_WorldFlipY;
  int32_t m_WorldAngle;
  float m_WorldAlpha;
  uint32_t m_WorldBright;
  float m_Matrix[6];  // a, b, c, d, tx, ty
  zov_c2DMovable* m_Device;
};
