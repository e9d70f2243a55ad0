// Test tasks that write what happens to them into one shared log, and a
// fixture with what the task world needs: a parameter pool, the resource
// registry (its node pool holds the listeners), an open window on the null
// back end, and empty creator and listener lists.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/params/param.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/task/task.h"
#include "scene/task/task_messages.h"

namespace scenetest {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline std::string Joined() {
  std::string s;
  for (const std::string& e : Log()) s += (s.empty() ? "" : " ") + e;
  return s;
}

// A task that logs create, update, stop, delete and messages as
// "<what>:<name>" (messages as "m<code>:<name>"), answers the codes in
// `handled` and lets its Create fail while `refuse` is set.
class RecTask : public zov_cTask {
 public:
  RecTask(zov_cCreator* creator, const char* name, const core_cParam* params) : zov_cTask(creator, name, params) {}
  ~RecTask() override { Note("delete"); }
  int Update() override {
    Note("update");
    return 0;
  }
  bool Create(int restart) override {
    Note(restart ? "restart" : "create");
    if (refuse) return false;
    return MarkStarted(restart);
  }
  void Stop() override {
    Note("stop");
    zov_cTask::Stop();
  }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    if (logMessages) Log().push_back("m" + std::to_string(code) + ":" + m_Name.Text());
    last = {code, a, b, c};
    for (int h : handled)
      if (h == code) return 1;
    return zov_cTask::OnMessage(code, a, b, c);
  }
  void Note(const char* what) { Log().push_back(std::string(what) + ":" + m_Name.Text()); }

  // The raw links, for the freed-memory test.
  void SetRawFirstChild(zov_cTask* t) { m_FirstChild = t; }
  void SetRawNextSibling(zov_cTask* t) { m_NextSibling = t; }

  struct Message {
    int code;
    zov_MsgWord a, b, c;
  } last{-1, 0, 0, 0};
  std::vector<int> handled;
  bool refuse = false;
  bool logMessages = true;
};

class TaskWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(2000, 0);
    registry_ = new zov_cResRegistry2D();
    glfw_SetBackend(&host_);
    ASSERT_EQ(glfwInit(), 1);
    ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_ClearCreatorList();
    core_RegisterCreator(&recCreator_);
    Log().clear();
  }
  void TearDown() override {
    core_ClearListeners();
    core_ClearCreatorList();
    core_SetRootTask(nullptr);
    glfwTerminate();
    glfw_SetBackend(nullptr);
    // The registry leaves its device alone; the next registry makes another.
    delete zov_cResRegistry::GetDevice();
    delete registry_;
  }
  // A root task (no parent) and its whole tree go away together.
  static void DeleteTree(zov_cTask* root) {
    root->Destroy();
    delete root;
  }

  zov_cCreatorOf<RecTask> recCreator_{"Rec"};
  zov_cResRegistry* registry_ = nullptr;
  glfw_NullBackend host_;
};

}  // namespace scenetest
