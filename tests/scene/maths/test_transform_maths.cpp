// Quaternions, matrices, boxes and the 3D nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/maths/transform.h"
#include "scene/maths/vec3.h"
#include "scene/nodes/context_3d.h"
#include "scene/nodes/node_3d.h"

namespace {

// m carries no length, so the list must not be longer than the array behind it. Elements are
// compared in storage order, and the message names the index that failed.
void ExpectMat3(const float* m, std::initializer_list<float> expected) {
  int i = 0;
  for (float e : expected) {
    EXPECT_NEAR(m[i], e, 1e-5) << "element " << i;
    ++i;
  }
}

TEST(TransformMaths, QuaternionCases) {
  float m[9];
  // A zero quaternion: 1s on the diagonal, 0 elsewhere.
  core_QuaternionToMatrix(m, core_cQuat{0, 0, 0, 0});
  ExpectMat3(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  // Not normalised: the 2 / |q|^2 factor makes it a rotation anyway.
  core_QuaternionToMatrix(m, core_cQuat{2, 0, 0, 0});
  ExpectMat3(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  // A quarter turn about z.
  const float h = std::sqrt(0.5f);
  // With w = z = h the squared length is 1, so the factor is 2: m[0] is 1 - 2 * 0.5 = 0, and 2wz
  // is 1, which lands as -1 in m[1] and +1 in m[3].
  core_QuaternionToMatrix(m, core_cQuat{h, 0, 0, h});
  ExpectMat3(m, {0, -1, 0, 1, 0, 0, 0, 0, 1});

  core_cQuat q;
  core_EulerToQuaternion(&q, 0, 0, 0);
  EXPECT_FLOAT_EQ(q.w, 1);
  EXPECT_FLOAT_EQ(q.x, 0);
  // 180 degrees about x: half of it (1024 steps) is a quarter of the table.
  core_EulerToQuaternion(&q, 180, 0, 0);
  EXPECT_NEAR(q.x, 1, 1e-3);
  EXPECT_NEAR(q.w, 0, 1e-3);
  // About z the half angle is negated.
  core_EulerToQuaternion(&q, 0, 0, 90);
  // Half of 90 degrees is 45, where sine and cosine are both h. Negating the angle changes the
  // sign of the sine alone, so z turns negative while w stays positive.
  EXPECT_NEAR(q.z, -h, 2e-3);
  EXPECT_NEAR(q.w, h, 2e-3);

  // Hamilton product: i j = k; the identity changes nothing.
  const core_cQuat i{0, 1, 0, 0}, j{0, 0, 1, 0};
  // Operand order matters here: j times i would give k.z = -1.
  const core_cQuat k = core_QuatMul(i, j);
  EXPECT_FLOAT_EQ(k.z, 1);
  EXPECT_FLOAT_EQ(k.w, 0);
  const core_cQuat same = core_QuatMul(core_cQuat{1, 0, 0, 0}, k);
  EXPECT_FLOAT_EQ(same.z, 1);
  // Turning (1, 0, 0) a quarter about z gives (0, 1, 0).
  float v[3] = {1, 0, 0}, out[3];
  core_QuatRotate(out, core_cQuat{h, 0, 0, h}, v);
  EXPECT_NEAR(out[0], 0, 1e-6);
  EXPECT_NEAR(out[1], 1, 1e-6);
}

TEST(TransformMaths, MatricesAndRows) {
  core_cMatrix3x4 m = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12}};
  const float scale[3] = {2, 3, 4};
  // Row i is multiplied by scale[i], and so is t[i]: 5 * 3 = 15 in the middle row, 12 * 4 = 48 in
  // the last translation element.
  core_MatrixScaleRows(&m, scale);
  EXPECT_EQ(m.m[0], 2);
  EXPECT_EQ(m.m[4], 15);
  EXPECT_EQ(m.m[8], 36);
  EXPECT_EQ(m.t[2], 48);
  float m4[16];
  core_Matrix3x4To4x4(m4, m);
  EXPECT_EQ(m4[3], 0);
  EXPECT_EQ(m4[7], 0);
  EXPECT_EQ(m4[12], 20);
  EXPECT_EQ(m4[15], 1);
  float t[3];
  const float p[3] = {1, 0, 0};
  core_Mat4TransformPoint(t, m4, p);
  EXPECT_EQ(t[0], 22);  // m0 + m12
  m4[15] = 2;           // the fourth component divides
  core_Mat4TransformPoint(t, m4, p);
  EXPECT_EQ(t[0], 11);
  float a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  core_Mat3Mul(a, a, id);
  ExpectMat3(a, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  const float vv[3] = {1, 1, 1};
  core_Mat3MulVec(t, a, vv);
  // A row-wise product would give 1 + 2 + 3 = 6, so this tells the two layouts apart.
  EXPECT_EQ(t[0], 12);  // m0 + m3 + m6
  core_Mat3Negate(a);
  EXPECT_EQ(a[8], -9);
  // Rectangles: touching edges overlap.
  EXPECT_TRUE(core_RectOverlap(zov_cRect{0, 0, 10, 10, 1}, zov_cRect{10, 10, 20, 20, 1}));
  EXPECT_FALSE(core_RectOverlap(zov_cRect{0, 0, 10, 10, 1}, zov_cRect{0, 11, 10, 20, 1}));
}

TEST(TransformMaths, BoxCases) {
  core_cBox3D a, b, none{};
  const float lo[3] = {0, 0, 0}, hi[3] = {2, 2, 2}, lo2[3] = {1, 1, 1}, hi2[3] = {3, 3, 3};
  core_BoxSet(&a, lo, hi);
  core_BoxSet(&b, lo2, hi2);
  EXPECT_TRUE(core_BoxOverlap(a, b));
  // none was never given corners; an empty box overlaps nothing, whichever side it is passed on.
  EXPECT_FALSE(core_BoxOverlap(a, none));
  EXPECT_FALSE(core_BoxOverlap(none, a));
  const float far[3] = {0, 0, 5}, far2[3] = {2, 2, 6};
  core_BoxSet(&b, far, far2);
  EXPECT_FALSE(core_BoxOverlap(a, b));
  EXPECT_EQ(a.corners[7][0], 2);
  EXPECT_EQ(a.corners[1][1], 0);
  // Turned a quarter about z and moved: the box stays 2 wide.
  float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  core_BoxTransform(&a, m);
  // The matrix maps x to 10 - y and y to x, so the ranges 0 to 2 become 8 to 10 on x and 0 to 2 on
  // y.
  EXPECT_FLOAT_EQ(a.min[0], 8);
  EXPECT_FLOAT_EQ(a.max[0], 10);
  EXPECT_FLOAT_EQ(a.max[1], 2);
  core_BoxCopy(&b, a);
  EXPECT_EQ(b.max[0], 10);
  core_BoxMerge(&none, a);
  EXPECT_TRUE(none.valid);
}

TEST(TransformMaths, ThreeDNodesCombineWithTheirParent) {
  auto parent = std::make_unique<zov_c3DNode>();
  auto child = std::make_unique<zov_c3DNode>();
  parent->SetPosition(1, 2, 3);
  parent->AddChild(child.get());
  child->SetPosition(4, 5, 6);
  parent->UpdateTree(0);
  const float* w = child->GetWorldPosition();
  EXPECT_FLOAT_EQ(w[0], 5);
  EXPECT_FLOAT_EQ(w[1], 7);
  EXPECT_FLOAT_EQ(w[2], 9);
  // A quarter turn about z and scale 2 on the parent.
  const float h = std::sqrt(0.5f);
  parent->SetOrientation(core_cQuat{h, 0, 0, h});
  parent->SetScale(2, 2, 2);
  child->SetPosition(1, 0, 0);
  // No UpdateTree runs after the changes, so the getter itself has to deliver the new world
  // position: (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), plus the parent's (1, 2, 3)
  // gives (1, 4, 3).
  w = child->GetWorldPosition();
  EXPECT_NEAR(w[0], 1, 1e-5);
  EXPECT_NEAR(w[1], 4, 1e-5);
  EXPECT_NEAR(w[2], 3, 1e-5);
  EXPECT_FLOAT_EQ(child->GetWorldScale()[0], 2);
  const float* m = child->GetTransform();
  // The rows are those of the quaternion's rotation matrix, scaled by 2.
  EXPECT_NEAR(m[0], 0, 1e-5);
  EXPECT_NEAR(m[1], -2, 1e-5);
  EXPECT_NEAR(m[4], 2, 1e-5);
  EXPECT_NEAR(m[13], 4, 1e-5);
  EXPECT_EQ(m[15], 1);
  // The tree is linked through raw pointers while the unique_ptrs own the nodes, so the child is
  // unlinked while both still exist.
  parent->RemoveChild(child.get());
}

TEST(TransformMaths, SceneNodesBoxAndCollide) {
  const float lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
  auto root = std::make_unique<zov_c3DSceneNode>(nullptr, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, lo, hi);
  auto near = std::make_unique<zov_c3DSceneNode>(nullptr, 1.5f, 0, 0, 1, 0, 0, 0, 1, 1, 1, lo, hi);
  auto far = std::make_unique<zov_c3DSceneNode>(nullptr, 10, 0, 0, 1, 0, 0, 0, 1, 1, 1, lo, hi);
  root->AddChild(near.get());
  root->AddChild(far.get());
  root->UpdateTree(0);
  EXPECT_FLOAT_EQ(near->GetWorldBox().min[0], 0.5f);
  EXPECT_FLOAT_EQ(root->GetSubtreeBox().max[0], 11);
  const float shape[3] = {0, 1, 0};
  root->SetCollisionShape(shape);
  // The event carries the other node's address as an integer, and the hit is recorded on that
  // node, not on root.
  root->HandleEventTree(ZOV_EVENT_COLLIDE, reinterpret_cast<uintptr_t>(near.get()), 0, 0);
  float hit[3];
  EXPECT_TRUE(near->GetLastHit(hit));
  EXPECT_FLOAT_EQ(hit[1], 1);
  // far spans 9 to 11 on x and root -1 to 1: the event still counts as handled, but no hit is
  // recorded.
  EXPECT_TRUE(root->HandleEvent(ZOV_EVENT_COLLIDE, reinterpret_cast<uintptr_t>(far.get()), 0, 0));
  EXPECT_FALSE(far->GetLastHit(hit));
  root->RemoveChild(near.get());
  root->RemoveChild(far.get());
}

TEST(TransformMaths, OneContext) {
  EXPECT_EQ(zov_Get3DContext(), nullptr);
  ASSERT_TRUE(zov_Create3DContext());
  zov_c3DContext* c = zov_Get3DContext();
  // A second create succeeds but keeps the existing context, and the single destroy below is
  // enough to remove it.
  EXPECT_TRUE(zov_Create3DContext());
  EXPECT_EQ(zov_Get3DContext(), c);
  EXPECT_EQ(c->m_View[0], 1);
  EXPECT_EQ(c->m_Projection[1], 0);
  zov_Destroy3DContext();
  EXPECT_EQ(zov_Get3DContext(), nullptr);
}
}  // namespace
