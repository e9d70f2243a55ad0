// The viewport task.
#include "scene/view/viewport.h"

#include "scene/camera/camera.h"
#include "scene/device/display_device.h"
#include "scene/primitives/primitives_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/task/task_messages.h"
#include "scene/device/view_2d.h"

namespace {
// The head-up layer draws above the scene's own items.
const int32_t kHudPriority = 2;
}

// Ties a view on a display to cameras of the 2D scene and turns pointer positions into their
// spaces. Create makes the view and fills its entry 0 with the scene camera and, on request, entry
// 1 with a head-up camera. OnMessage and ToCameraSpace later fetch those entries through
// GetViewEntry, so input follows whatever Create set up. Stop ends the listening, while the
// head-up line lives until the destructor.
zov_c2DViewport::zov_c2DViewport(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params), m_View(nullptr), m_Line(nullptr) {}

zov_c2DViewport::~zov_c2DViewport() {
  // The head-up line is the viewport's alone: back to its creator.
  if (m_Line && m_Line->GetCreator()) m_Line->GetCreator()->DestroyObject(m_Line);
  m_Line = nullptr;
}

zov_cCamera* zov_c2DViewport::GetViewEntry(int n) const { return m_View ? m_View->GetEntry(n) : nullptr; }

bool zov_c2DViewport::Create(int restart) {
  MarkStarted(restart);
  const core_cParam& p = m_Params;
  const float topX = p.GetFloat("TopX", 0.0f), topY = p.GetFloat("TopY", 0.0f);
  const float width = p.GetFloat("Width", 1.0f), height = p.GetFloat("Height", 1.0f);
  zov_cLinkNode* display =
      static_cast<zov_cLinkNode*>(p.GetHandle("RenderTarget", zov_cResRegistry::GetMainDisplay()));
  const int ratio = p.GetInt("Ratio", 1);
  m_View = display ? display->AddView(this, 0, topX, topY, width, height, ratio) : nullptr;
  // A missing display or refused view still counts as created; m_View stays null, which
  // GetViewEntry and ToCameraSpace allow for.
  if (!m_View) return true;
  m_View->SetClearColor(0.0f, 0.0f, 0.0f);
  const float targetW = static_cast<float>(p.GetInt("WidthTarget", m_View->GetWidth()));
  const float targetH = static_cast<float>(p.GetInt("HeightTarget", m_View->GetHeight()));
  // With "Center" and a 640 x 480 target this is (320, 240); without it, the origin.
  const float center[2] = {p.GetInt("Center", 0) ? targetW / 2 : 0.0f, p.GetInt("Center", 0) ? targetH / 2 : 0.0f};
  zov_c2DScene* scene = core_GetCurrentScene();
  zov_cCamera* camera = static_cast<zov_cCamera*>(p.GetHandle("Camera", nullptr));
  // Only a camera made here is moved to the centre. One handed over keeps its position, though its
  // size is set below like the other's.
  if (!camera && !p.GetInt("NoCamera", 0) && scene) {
    camera = scene->CreateCamera(0);
    if (camera) camera->SetPos(center[0], center[1]);
  }
  // "MotionBlur": the camera of this engine has no motion-blur pass; the
  // key is read and has no effect.
  (void)p.GetInt("MotionBlur", 0);
  if (camera) {
    camera->SetSize(targetW, targetH);
    m_View->SetEntry(camera, 0);
  }
  if (p.GetInt("Input", 0)) core_AddInputListener(this);
  if (p.GetInt("HasHud", 0) && scene) {
    if (zov_cCamera* hud = scene->CreateCamera(1)) {
      hud->SetPos(center[0], center[1]);
      hud->SetSize(targetW, targetH);
      m_View->SetEntry(hud, 1);
      if (zov_c2DItem* layer = hud->GetLayer()) {
        layer->SetPrio(kHudPriority);
        m_RenderNode = layer;
      }
      if (zov_cTask* liner = CreateChild("Liner", "2DNode", 1, nullptr, 1, 0)) {
        (void)liner;
        m_Line = scene->CreateLine("Lines", nullptr);
        if (auto* line = dynamic_cast<zov_cLine*>(m_Line)) line->SetColor(0xFF, 0, 0xFF, 0xFF);
      }
    }
  }
  m_View->SetClear(p.GetInt("Clear", 1) ? 1 : 0, 0);
  return true;
}

void zov_c2DViewport::Stop() {
  // Cleared before the base class stops, so that the base finds no render node here and the
  // head-up layer is left to the scene.
  m_RenderNode = nullptr;
  core_RemoveInputListener(this);
  zov_cTask::Stop();
}

// For example, x = 400 at scale 2 with a rectangle 640 wide gives 200 - 320 = -120, which ToScene
// then maps into the scene. Without a camera, a 640-wide view gives 400 - 320 = 80 and no
// transform follows.
void zov_c2DViewport::ToCameraSpace(float x, float y, int n, float out[2]) const {
  const zov_cCamera* camera = GetViewEntry(n);
  if (!camera) {
    out[0] = x - (m_View ? static_cast<float>(m_View->GetWidth()) / 2 : 0.0f);
    out[1] = y - (m_View ? static_cast<float>(m_View->GetHeight()) / 2 : 0.0f);
    return;
  }
  const zov_cBox2D& r = camera->GetRect();
  // A zero scale would divide by zero, so that axis is left undivided.
  const float sx = camera->GetScaleX(), sy = camera->GetScaleY();
  const float point[2] = {(sx != 0 ? x / sx : x) - (r.m_X1 - r.m_X0) / 2,
                          (sy != 0 ? y / sy : y) - (r.m_Y1 - r.m_Y0) / 2};
  camera->ToScene(point, out);
}

// Pointer and key messages are consumed here with result 1, even when nobody receives them; other
// codes go to the base task. Keys carry no position and are passed on unchanged.
int zov_c2DViewport::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  const bool pointer = code == ZOV_MSG_POINTER_PRESSED || code == ZOV_MSG_POINTER_RELEASED ||
                       code == ZOV_MSG_POINTER_HELD;
  const bool keys = code == ZOV_MSG_KEYS_PRESSED || code == ZOV_MSG_KEYS_RELEASED || code == ZOV_MSG_KEYS_HELD;
  if (!pointer && !keys) return zov_cTask::OnMessage(code, a, b, c);
  zov_cTask* child = GetFirstChild();
  if (keys) {
    if (child) child->SendMessage(code, a, b, c, 1);
    if (GetViewEntry(0)) SendToParent(code, a, b, c);
    return 1;
  }
  const float x = static_cast<float>(zov_IntOf(a)), y = static_cast<float>(zov_IntOf(b));
  float point[2];
  // Without a head-up camera the children get no converted point.
  if (child && GetViewEntry(1)) {
    ToCameraSpace(x, y, 1, point);
    child->SendMessage(code, zov_WordOfInt(static_cast<int32_t>(point[0])),
                       zov_WordOfInt(static_cast<int32_t>(point[1])), c, 1);
  }
  // The parent's point is computed afresh from the display position through entry 0, as the
  // head-up camera may have another position or scale. The casts drop fractions towards zero:
  // -120.7 becomes -120.
  if (GetViewEntry(0)) {
    ToCameraSpace(x, y, 0, point);
    SendToParent(code, zov_WordOfInt(static_cast<int32_t>(point[0])), zov_WordOfInt(static_cast<int32_t>(point[1])),
                 c);
  }
  return 1;
}
