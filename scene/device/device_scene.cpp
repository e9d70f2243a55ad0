// The drawing device's scene: opening a view's pass (clear, projection,
// overlay or backdrop) and closing it (fade).
#include <cmath>

#include "render/vadurov.h"
#include "render/texture/texture.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/fade_words.h"
#include "scene/device/view_2d.h"

namespace {
// The fade rectangle in scene units: it covers the largest scene a camera
// brings onto a view.
const float kFadeW = 6144.0f, kFadeH = 8192.0f;

void Ortho(const zov_c2DView* view) {
  const int32_t w = view ? view->GetWidth() : 0, h = view ? view->GetHeight() : 0;
  // No view, or one without an area: no box to project onto.
  if (w / 2 == 0 || h / 2 == 0) return;
  const float hw = static_cast<float>(w / 2), hh = static_cast<float>(h / 2);
  vadurov_SetOrtho2D(-hw, hw, hh, -hh, 0.0f, 1.0f, 0.0f);
}

// Two triangles (-w, -h), (-w, h), (w, h) and (-w, -h), (w, h), (w, -h).
void Rectangle(float w, float h, const float (*uv)[2], float a, float r, float g, float b) {
  const float corners[6][2] = {{-w, -h}, {-w, h}, {w, h}, {-w, -h}, {w, h}, {w, -h}};
  vadurov_Begin(ZOV_PRIMITIVE_TRIANGLES, nullptr);
  for (int i = 0; i < 6; ++i) {
    vadurov_Color4f(a, r, g, b);
    if (uv) vadurov_TexCoord2f(0, uv[i][0], uv[i][1]);
    vadurov_Vertex3f(corners[i][0], corners[i][1], 0.0f);
  }
  vadurov_End();
}
}  // namespace

void zov_c2DDrawDevice::Reframe() {
  vadurov_BeginFrame(VADUROV_EFFECT_GLOW);
  Ortho(m_CurrentView);
  // The renderer's frame start left the model-view at identity: the items
  // still to come in this scene are drawn through the view matrix.
  vadurov_LoadModelView(m_ViewMatrix);
}

void zov_c2DDrawDevice::BeginScene(int pass) {
  vadurov_DisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  m_Pass = pass;
  if (m_SceneOpen) {
    Reframe();
    return;
  }
  m_SceneOpen = 1;
  vadurov_BeginFrame(VADUROV_EFFECT_NONE);
  vadurov_DisableState(ZOV_STATE_DEPTH_TEST);
  vadurov_DisableState(ZOV_STATE_DEPTH_WRITE);
  vadurov_SetDepthFunc(ZOV_DEPTH_ALWAYS);
  zov_c2DView* view = m_CurrentView;
  if (view && view->GetClear()) {
    vadurov_EnableState(ZOV_STATE_SCISSOR);
    vadurov_SetViewport(0, 0, mode.width, mode.height);
    const float* c = view->GetClearColor();
    vadurov_SetClearColor(1.0f, c[0], c[1], c[2]);
    // The head-up pass draws over the scene pass: depth only.
    vadurov_Clear(view->GetCurrentEntry() == 0 ? VADUROV_CLEAR_COLOUR | VADUROV_CLEAR_DEPTH : VADUROV_CLEAR_DEPTH);
    vadurov_DisableState(ZOV_STATE_SCISSOR);
  }
  if (pass == 0) {
    vadurov_EnableState(ZOV_STATE_BLEND);
    vadurov_SetBlendFunc(ZOV_BLEND_SRC_ALPHA, ZOV_BLEND_ONE_MINUS_SRC_ALPHA);
    Ortho(view);
    m_Depth = 0.0f;
  }
  if (view && view->GetCurrentPass()->m_Overlay) DrawOverlay();
}

void zov_c2DDrawDevice::DrawOverlay() {
  zov_c2DView* view = m_CurrentView;
  const float w = static_cast<float>(view->GetWidth()), h = static_cast<float>(view->GetHeight());
  vadurov_BindTexture(0, ZOV_TEXTURE_UNBIND, 0);
  vadurov_DisableState(ZOV_STATE_CULL);
  vadurov_DisableState(ZOV_STATE_BLEND);
  if (g_BackdropTexture == -1) {
    const float* c = view->GetCurrentPass()->m_Colour;
    Rectangle(w, h, nullptr, c[0], c[1], c[2], c[3]);
  } else {
    static const float kUV[6][2] = {{0, 0}, {0, 1}, {0.75f, 1}, {0, 0}, {0.75f, 1}, {0.75f, 0}};
    vadurov_BindTexture(0, g_BackdropTexture, 0);
    vadurov_BindTexture(1, -1, 0);
    vadurov_SetTexEnv(0, 0);
    Rectangle(w, h, kUV, 1.0f, 1.0f, 1.0f, 1.0f);
  }
  vadurov_BindTexture(0, ZOV_TEXTURE_UNBIND, 0);
}

void zov_c2DDrawDevice::DrawFade() {
  vadurov_BindTexture(0, ZOV_TEXTURE_UNBIND, 0);
  vadurov_DisableState(ZOV_STATE_CULL);
  vadurov_EnableState(ZOV_STATE_BLEND);
  vadurov_SetBlendFunc(ZOV_BLEND_SRC_ALPHA, ZOV_BLEND_ONE_MINUS_SRC_ALPHA);
  Rectangle(kFadeW, kFadeH, nullptr, g_FadeLevel, g_FadeColor.r, g_FadeColor.g, g_FadeColor.b);
}

void zov_c2DDrawDevice::EndScene() {
  // One fade a frame: a view's cameras each open and close a pass, and the
  // fade goes over the last of them (a NaN level counts as non-zero).
  const zov_c2DView* view = m_CurrentView;
  const bool lastPass = !view || view->GetCurrentEntry() >= view->GetLastEntry();
  if (lastPass && g_FadeLevel != 0.0f && g_FadeEnabled) DrawFade();
  if (m_Pass == 0) vadurov_EnableState(ZOV_STATE_DEPTH_TEST);
  vadurov_EndFrame();
  m_SceneOpen = 0;
}
