// Creators by type name: the newest wins, re-registering never links a
// creator twice, unknown names build nothing, and the engine's own list.
#include <string>
#include <vector>

#include "scene/task/mode_mgr.h"
#include "tests/scene/task/task_fixture.h"

namespace {
using scenetest::RecTask;

class Factory : public scenetest::TaskWorld {};

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (core_cLink* c = core_GetCreatorList(); c; c = c->m_Next)
    names.push_back(static_cast<zov_cCreator*>(c)->TypeName());
  return names;
}

TEST_F(Factory, CreatorsAreFoundByExactNameNewestFirst) {
  zov_cCreatorOf<RecTask> first("Menu"), second("Menu"), other("Other");
  core_RegisterCreator(&first);
  core_RegisterCreator(&other);
  EXPECT_EQ(core_CreatorFind("Menu"), &first);
  core_RegisterCreator(&second);
  EXPECT_EQ(core_CreatorFind("Menu"), &second);
  EXPECT_EQ(core_CreatorFind("menu"), nullptr);
  EXPECT_EQ(core_CreatorFind("Men"), nullptr);
  EXPECT_EQ(core_CreatorFind(""), nullptr);
  EXPECT_EQ(core_CreatorFind(nullptr), nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Menu", "Other", "Menu", "Rec"}));

  // Registering one again moves it to the front; the list stays a list.
  core_RegisterCreator(&first);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Menu", "Menu", "Other", "Rec"}));
  EXPECT_EQ(core_CreatorFind("Menu"), &first);
  core_RegisterCreator(nullptr);
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(Factory, CreateItemBuildsByTypeNameWithTheGivenParameters) {
  core_cParam params("Id=3 Text=hello");
  zov_cTask* t = core_CreateItem("item", "Rec", &params);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetCreator(), &recCreator_);
  EXPECT_STREQ(t->GetTypeName(), "Rec");
  EXPECT_EQ(t->GetName(), "item");
  EXPECT_STREQ(t->GetParams().GetString("Text", ""), "hello");
  // Constructed, not started: enabled and deliverable, no links, id -1.
  EXPECT_FALSE(t->IsStarted());
  EXPECT_TRUE(t->IsEnabled());
  EXPECT_TRUE(t->IsDeliverable());
  EXPECT_EQ(t->GetId(), -1);
  EXPECT_EQ(t->GetParent(), nullptr);
  EXPECT_EQ(t->GetTimeFactor(), 1.0f);
  EXPECT_EQ(t->GetUserValue(), 0u);
  delete t;
  EXPECT_EQ(core_CreateItem("item", "Unknown", &params), nullptr);
  // An absent list gives an empty one.
  zov_cTask* bare = core_CreateItem("bare", "Rec", nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetParams().First(), nullptr);
  delete bare;
}

TEST_F(Factory, EngineCreatorsRegisterTheClassesThatExist) {
  core_ClearCreatorList();
  core_RegisterCreators();
  zov_cCreator* modeMgr = core_CreatorFind("ModeMgr");
  ASSERT_NE(modeMgr, nullptr);
  zov_cTask* t = core_CreateItem("Root", "ModeMgr", nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->GetTypeName(), "ModeMgr");
  delete t;
  // A second registration keeps one of each.
  size_t n = Names().size();
  core_RegisterCreators();
  EXPECT_EQ(Names().size(), n);
}

TEST_F(Factory, RootTaskAndCurrentScene) {
  EXPECT_EQ(core_GetRootTask(), nullptr);
  RecTask root(&recCreator_, "root", nullptr);
  core_SetRootTask(&root);
  EXPECT_EQ(core_GetRootTask(), &root);
  zov_c2DScene scene;
  core_SetCurrentScene(&scene);
  EXPECT_EQ(core_GetCurrentScene(), &scene);
  core_SetCurrentScene(nullptr);
}
}  // namespace
