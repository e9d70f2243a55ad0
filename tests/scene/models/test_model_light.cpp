// Models and lights: key frames under the shared tick, a single key frame
// drawn as it is, interpolation, the texture under the mesh's path, lights
// following a parent and their share at a vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "scene/objects/draw_packet.h"
#include "scene/models/light.h"
#include "scene/models/md2_model.h"
#include "scene/models/model.h"
#include "scene/primitives/movable_2d.h"
#include "scene/textures/gl_texture.h"
#include "tests/scene/scene_files.h"
#include "tools/md2/md2_writer.h"

namespace {

class Models : public SceneFiles {
 protected:
  void TearDown() override {
    for (zov_cModel* m : models_) delete m;
    SceneFiles::TearDown();
  }
  // A model over a tetrahedron of frames key frames.
  zov_cModel* Make(int frames) {
    std::string name = "tetra" + std::to_string(frames) + ".md2";
    Write(name, md2writer::Write(md2writer::Tetrahedron(frames, "skin.tga")));
    auto* m = new zov_cModel("m", nullptr, nullptr);  // says "To do...", loads nothing
    models_.push_back(m);
    m->Load(Path(name).c_str(), "", nullptr);
    return m;
  }
  std::vector<zov_cModel*> models_;
};

TEST_F(Models, SingleKeyFrameDrawsAsItIs) {
  zov_cModel* m = Make(1);
  ASSERT_NE(m->GetMesh(), nullptr);
  ASSERT_EQ(m->GetMesh()->GetFrameCount(), 1u);
  EXPECT_FALSE(m->HasBuffers());
  EXPECT_EQ(m->GetPositions(), m->GetMesh()->GetFramePositions(0));
  zov_cModel::SetTick(0);
  zov_cDrawPacket packet = {};
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(m->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, ZOV_DRAW_MODEL);
  EXPECT_EQ(packet.m_Count, 4u);
  EXPECT_EQ(reinterpret_cast<const float*>(packet.m_First), m->GetMesh()->GetFramePositions(0));
  EXPECT_EQ(m->GetKeyFrame(), 0u);
}

TEST_F(Models, SharedTickMovesBetweenKeyFrames) {
  zov_cModel* a = Make(3);
  zov_cModel* b = Make(3);
  ASSERT_TRUE(a->HasBuffers());
  const zov_cMD2Model* mesh = a->GetMesh();
  // Load fills the buffers with key frame 0.
  EXPECT_EQ(a->GetPositions()[0], mesh->GetFramePositions(0)[0]);
  zov_cModel::SetTick(0);
  zov_cDrawPacket packet = {};
  a->Draw(&packet);
  b->Draw(&packet);
  EXPECT_EQ(zov_cModel::GetTick(), 2u);  // two models, one tick each
  // Tick 32: key frame 1 exactly.
  zov_cModel::SetTick(31);
  a->Draw(&packet);
  EXPECT_EQ(a->GetKeyFrame(), 1u);
  for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(a->GetPositions()[i], mesh->GetFramePositions(1)[i]);
  // Tick 95 of three key frames: frame 2 on its way back to frame 0, at t 1.
  zov_cModel::SetTick(94);
  a->Draw(&packet);
  EXPECT_EQ(a->GetKeyFrame(), 2u);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(a->GetPositions()[i], mesh->GetFramePositions(0)[i], 1e-5f);
  // Tick 96: past the last key frame, back to the start.
  a->Draw(&packet);
  EXPECT_EQ(zov_cModel::GetTick(), 0u);
  EXPECT_EQ(a->GetKeyFrame(), 0u);
  // Half way between frames 0 and 1.
  a->Interpolate(0, 1, 0.5f);
  for (int i = 0; i < 12; ++i)
    EXPECT_FLOAT_EQ(a->GetPositions()[i], (mesh->GetFramePositions(0)[i] + mesh->GetFramePositions(1)[i]) * 0.5f);
}

TEST_F(Models, TextureUnderTheMeshPathAndSharedMeshes) {
  zov_cModel* a = Make(2);
  zov_cModel* b = Make(2);
  EXPECT_EQ(a->GetMesh(), b->GetMesh());
  EXPECT_EQ(a->GetMesh()->GetReferences(), 2);
  ASSERT_NE(a->GetTexture(), nullptr);
  EXPECT_EQ(a->GetTexture()->GetName(), a->GetMesh()->GetPath());
  EXPECT_EQ(a->GetTexture()->GetCode(ZOV_TEX_PIXEL), 0);   // RGB
  EXPECT_EQ(a->GetTexture()->GetCode(ZOV_TEX_FILTER), 0);  // NEAREST
  delete b;
  models_.pop_back();
  EXPECT_EQ(a->GetMesh()->GetReferences(), 1);
}

TEST(Lights, ShareAtAVertex) {
  zov_cLight light(nullptr, 0, 0, 0, 20.0f, 1.0f, 0.5f, 0.0f);
  const float view[3] = {0, 0, 10};
  light.SetLightPosition(view);
  const float p[3] = {0, 0, 0}, up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  float c[3] = {0.1f, 0.1f, 0.1f};
  light.Accumulate(p, up, c);  // dist 10 of 20: (1 - 0.5) x 1
  EXPECT_FLOAT_EQ(c[0], 0.6f);
  EXPECT_FLOAT_EQ(c[1], 0.35f);
  EXPECT_FLOAT_EQ(c[2], 0.1f);
  light.Accumulate(p, down, c);  // facing away: subtracted
  EXPECT_FLOAT_EQ(c[0], 0.1f);
  const float far[3] = {0, 0, -10.5f};
  light.Accumulate(far, up, c);  // 20.5 away: nothing
  EXPECT_FLOAT_EQ(c[0], 0.1f);
  light.Accumulate(view, up, c);  // at the light: no direction, nothing
  EXPECT_FLOAT_EQ(c[0], 0.1f);
}

TEST(Lights, FollowTheirParent) {
  zov_cLight parent(nullptr, 1, 2, 3, 5, 1, 1, 1);
  zov_cLight child(nullptr, 0, 0, 0, 5, 1, 1, 1);
  const float a[3] = {-1, -1, -1}, b[3] = {1, 1, 1};
  child.SetOffsets(a, b);
  child.Reference(&parent);
  EXPECT_TRUE(child.Update());
  EXPECT_EQ(child.GetPosition()[1], 2.0f);
  EXPECT_EQ(child.GetBox().max[2], 4.0f);
  child.SetDirty(0);
  EXPECT_FALSE(child.Update());  // not moved, not dirty
  parent.Init(nullptr, 1, 2, 7, 5, 1, 1, 1);
  EXPECT_TRUE(child.Update());
  EXPECT_EQ(child.GetPosition()[2], 7.0f);
  // Without a parent the answer is the dirty flag.
  parent.SetDirty(0);
  EXPECT_FALSE(parent.Update());
  EXPECT_EQ(parent.GetBox().valid, 1);
}

}  // namespace
