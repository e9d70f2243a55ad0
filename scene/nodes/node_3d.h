// 3D nodes beside the 2D ones: a zov_c3DNode has a quaternion orientation,
// a scale and a position, and world values combined from its parent's; a
// zov_c3DSceneNode adds an axis-aligned box (local, world and subtree) and
// answers the collision event. The card game draws in 2D and makes none;
// the 3D scene uses one as its camera node. Main thread only.
#pragma once
#include <cstdint>

#include "scene/maths/vec3.h"
#include "scene/nodes/tree_node.h"

class zov_c3DNode : public zov_cTreeNode {
 public:
  zov_c3DNode();
  // No drawing of its own.
  bool Draw(zov_cDrawPacket*) override { return false; }
  // 3: the world orientation's rotation, rows scaled by the world scale, the
  // world position as translation, (0, 0, 0, 1) as the last column.
  const float* GetTransform() override;

  void SetPosition(float x, float y, float z);
  void SetOrientation(const core_cQuat& q);
  void SetScale(float x, float y, float z);

  const float* GetWorldPosition();
  const core_cQuat& GetWorldOrientation();
  const float* GetWorldScale();

 protected:
  void UpdateWorld() override;
  void Bring();

  core_cQuat m_Orientation;  // identity (1, 0, 0, 0) at construction
  float m_Scale[3];
  float m_Position[3];
  float m_WorldPosition[3];
  core_cQuat m_WorldOrientation;
  float m_WorldScale[3];
  float m_Matrix[16];
};

// Tree events of the 3D scene. A light that changed goes down the camera
// node's tree with b the zov_cLight; the collision event a scene node
// answers has b the other zov_c3DSceneNode.
enum { ZOV_EVENT_LIGHT = 1, ZOV_EVENT_COLLIDE = 2 };

class zov_c3DSceneNode : public zov_c3DNode {
 public:
  // Position, orientation (w, x, y, z), scale, and the local box's corners
  // (no box when either is null).
  zov_c3DSceneNode(core_cUpdater* owner, float px, float py, float pz, float qw, float qx, float qy, float qz,
                   float sx, float sy, float sz, const float* boxMin, const float* boxMax);

  // 5: the collision event: the world boxes overlap and this node has a
  // collision shape: the other node receives the shape's vector turned by
  // this node's rotation. Always true.
  bool HandleEvent(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override;
  virtual void UpdateWorldBox();   // 8
  virtual void MergeChildBoxes();  // 9

  void SetCollisionShape(const float vector[3]);
  const core_cBox3D& GetWorldBox() const { return m_WorldBox; }
  const core_cBox3D& GetSubtreeBox() const { return m_SubtreeBox; }
  // The last vector another node handed this one; whether one came.
  bool GetLastHit(float out[3]) const;

 protected:
  void AfterChildren() override;

  core_cBox3D m_LocalBox;
  core_cBox3D m_WorldBox;
  core_cBox3D m_SubtreeBox;
  float m_Shape[3];
  uint8_t m_HasShape;
  float m_Hit[3];
  uint8_t m_WasHit;
};
