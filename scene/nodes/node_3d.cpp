// 3D nodes: world values from the parent, boxes and the collision event.
#include "scene/nodes/node_3d.h"

#include <cstring>

// Combines local orientation, scale and position with the parent's world values, and derives a
// matrix and bounding boxes from the result. Setters only mark the node through Refresh. The work
// happens later, either in the tree update or when a getter calls Bring, which goes from the root
// down; boxes are rebuilt only after the children's.
zov_c3DNode::zov_c3DNode()
    : m_Orientation{1, 0, 0, 0}, m_Scale{1, 1, 1}, m_Position{0, 0, 0}, m_WorldPosition{0, 0, 0},
      m_WorldOrientation{1, 0, 0, 0}, m_WorldScale{1, 1, 1},
      m_Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

void zov_c3DNode::SetPosition(float x, float y, float z) {
  m_Position[0] = x;
  m_Position[1] = y;
  m_Position[2] = z;
  Refresh(0);
}

void zov_c3DNode::SetOrientation(const core_cQuat& q) {
  m_Orientation = q;
  Refresh(0);
}

void zov_c3DNode::SetScale(float x, float y, float z) {
  m_Scale[0] = x;
  m_Scale[1] = y;
  m_Scale[2] = z;
  Refresh(0);
}

// Reads the parent's world fields as they stand, so the parent must be recomputed first; Bring and
// UpdateTree both keep that order.
void zov_c3DNode::UpdateWorld() {
  // Every node of a 3D tree is a 3D node.
  zov_c3DNode* p = static_cast<zov_c3DNode*>(GetParent());
  if (!p) {
    m_WorldOrientation = m_Orientation;
    std::memcpy(m_WorldScale, m_Scale, sizeof(m_Scale));
    std::memcpy(m_WorldPosition, m_Position, sizeof(m_Position));
  } else {
    m_WorldOrientation = core_QuatMul(p->m_WorldOrientation, m_Orientation);
    float scaled[3];
    for (int i = 0; i < 3; ++i) {
      m_WorldScale[i] = p->m_WorldScale[i] * m_Scale[i];
      // The offset is scaled, then rotated, then moved: under an unrotated parent at x 10 with
      // scale 2, a local x of 3 becomes 6 and ends at 16.
      scaled[i] = m_Position[i] * p->m_WorldScale[i];
    }
    core_QuatRotate(m_WorldPosition, p->m_WorldOrientation, scaled);
    for (int i = 0; i < 3; ++i) m_WorldPosition[i] += p->m_WorldPosition[i];
  }
  m_MatrixDirty = 1;
}

void zov_c3DNode::Bring() {
  zov_c3DNode* p = static_cast<zov_c3DNode*>(GetParent());
  if (p) p->Bring();
  if (m_Dirty || (p && p->m_SubtreeDirty)) {
    UpdateWorld();
    // m_SubtreeDirty stays set, because UpdateTree still needs it to visit every child.
    m_Dirty = 0;
  }
}

const float* zov_c3DNode::GetWorldPosition() {
  Bring();
  return m_WorldPosition;
}

const core_cQuat& zov_c3DNode::GetWorldOrientation() {
  Bring();
  return m_WorldOrientation;
}

const float* zov_c3DNode::GetWorldScale() {
  Bring();
  return m_WorldScale;
}

const float* zov_c3DNode::GetTransform() {
  Bring();
  if (m_MatrixDirty) {
    core_cMatrix3x4 m;
    core_QuaternionToMatrix(m.m, m_WorldOrientation);
    m.t[0] = m.t[1] = m.t[2] = 0.0f;
    core_MatrixScaleRows(&m, m_WorldScale);
    // Filled in after the row scaling, so the world position goes in unscaled.
    for (int i = 0; i < 3; ++i) m.t[i] = m_WorldPosition[i];
    core_Matrix3x4To4x4(m_Matrix, m);
    m_MatrixDirty = 0;
  }
  return m_Matrix;
}

zov_c3DSceneNode::zov_c3DSceneNode(core_cUpdater* owner, float px, float py, float pz, float qw, float qx, float qy,
                                   float qz, float sx, float sy, float sz, const float* boxMin, const float* boxMax)
    : m_Shape{0, 0, 0}, m_HasShape(0), m_Hit{0, 0, 0}, m_WasHit(0) {
  // Zeroing leaves valid at 0, which makes UpdateWorldBox skip the transform when no corners are
  // given.
  std::memset(&m_LocalBox, 0, sizeof(m_LocalBox));
  if (boxMin && boxMax) core_BoxSet(&m_LocalBox, boxMin, boxMax);
  m_WorldBox = m_LocalBox;
  m_SubtreeBox = m_LocalBox;
  m_Position[0] = px;
  m_Position[1] = py;
  m_Position[2] = pz;
  m_Orientation = core_cQuat{qw, qx, qy, qz};
  m_Scale[0] = sx;
  m_Scale[1] = sy;
  m_Scale[2] = sz;
  // The fields above bypass the setters; Init marks the node dirty so the first update computes
  // its world values.
  Init(owner);
}

void zov_c3DSceneNode::UpdateWorldBox() {
  // Starts from the local box each time; transforming the previous world box would pile up
  // movements.
  core_BoxCopy(&m_WorldBox, m_LocalBox);
  if (m_WorldBox.valid) core_BoxTransform(&m_WorldBox, GetTransform());
}

void zov_c3DSceneNode::MergeChildBoxes() {
  core_BoxCopy(&m_SubtreeBox, m_WorldBox);
  for (zov_cTreeNode* c = GetFirstChild(); c; c = c->GetNextSibling())
    core_BoxMerge(&m_SubtreeBox, static_cast<zov_c3DSceneNode*>(c)->m_SubtreeBox);
}

void zov_c3DSceneNode::AfterChildren() {
  // The merge starts from m_WorldBox, so that must be current first. The children's subtree boxes
  // are already done, as UpdateTree visits them before this call.
  UpdateWorldBox();
  MergeChildBoxes();
}

void zov_c3DSceneNode::SetCollisionShape(const float vector[3]) {
  std::memcpy(m_Shape, vector, sizeof(m_Shape));
  m_HasShape = 1;
}

bool zov_c3DSceneNode::GetLastHit(float out[3]) const {
  // Copied even when no hit has come, in which case out receives zeros.
  std::memcpy(out, m_Hit, sizeof(m_Hit));
  return m_WasHit != 0;
}

bool zov_c3DSceneNode::HandleEvent(uintptr_t a, uintptr_t b, uintptr_t, uintptr_t) {
  zov_c3DSceneNode* other = reinterpret_cast<zov_c3DSceneNode*>(b);
  // The other pointer is a scene node only for the collision event, so the code is tested before
  // anything is read through it.
  if (a != ZOV_EVENT_COLLIDE || !other || other == this) return true;
  if (core_BoxOverlap(m_WorldBox, other->m_WorldBox) && m_HasShape) {
    float rotation[9];
    core_QuaternionToMatrix(rotation, m_WorldOrientation);
    core_Mat3MulVec(other->m_Hit, rotation, m_Shape);
    other->m_WasHit = 1;
  }
  return true;
}
