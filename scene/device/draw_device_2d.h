// The 2D drawing device: the one object through which every visible item
// reaches the renderer. It keeps the display list (the main window), makes
// the main display when it starts, refreshes every display each frame (the
// displays refresh their views, whose cameras draw the scene), opens and
// closes the drawing of a view (clear, overlay or backdrop, fade), keeps the
// view and model matrices and turns draw packets into renderer calls: a
// sprite (kind 5) is one textured strip with up to two texture stages, a
// tiled layer (kind 18) one mesh draw per texture-page run of each visible
// cluster. Main thread only.
//
// A frame: the registry's BeginFrame calls BeginFrame here; each display's
// refresh makes each view current (SetView) and lets each of its cameras
// draw: the scene's Render opens the pass with BeginScene (0), draws its
// lists and closes it with EndScene. The view's current camera entry is the
// pass: entry 0 clears colour and depth, entry 1 (head-up) depth only; the
// fade falls in the EndScene of the view's last camera entry, so once a
// frame. A second BeginScene while the scene is open only re-frames.
#pragma once
#include <cstdint>

#include "core/framework/frame_figures.h"
#include "core/util/link.h"
#include "scene/device/gfx_device.h"

class zov_c2DView;
class zov_cDisplayDevice;
struct zov_cDrawPacket;

// What a sprite object hands the device through its packet (kind 5): its
// current frame, the texture pair of the frame's page, its hotspot, stage
// modes and corner colours.
struct zov_cSpriteDraw {
  int16_t width, height;
  float u0, v0, u1, v1;
  // The page pair's renderer textures, colour first; -1: none.
  int32_t textures[2];
  int32_t hotspotX, hotspotY;  // the item's integer hotspot
  float ownHotspot[2];         // used instead when useOwnHotspot is set
  uint8_t useOwnHotspot;
  uint8_t singleTexture;       // the pair's second texture alone, white
  int32_t modeIndex;           // stage-mode pair: 0 modulate, 1 add
  float colours[4][3];         // RGB per strip vertex
};

// One texture-page run of a layer cluster: a recorded mesh of triangles.
struct zov_cClusterRun {
  int32_t page;
  int32_t mesh;
  int32_t vertexCount;
};

// What a tiled layer (kind 18) shows the device.
class zov_cTiledLayerView {
 public:
  virtual ~zov_cTiledLayerView() {}
  virtual float GetTileWidth() const = 0;
  virtual float GetTileHeight() const = 0;
  virtual float GetClusterSize() const = 0;  // tiles per cluster side
  // The visible rectangle in layer pixels.
  virtual void GetVisibleRect(float* x0, float* y0, float* x1, float* y1) const = 0;
  // The runs of the cluster at (column, row); 0 runs (none) outside the map
  // or for an empty cell.
  virtual int GetCluster(int column, int row, const zov_cClusterRun** runs) const = 0;
  // The texture pair of a page (renderer textures, -1 ends the pair).
  virtual void GetPagePair(int page, int32_t out[2]) const = 0;
  virtual int32_t GetModeIndex() const = 0;
  // The item's single-texture flag: the pair's second texture alone.
  virtual int IsSingleTexture() const = 0;
};

// Render-state numbers of the state cache the device uses.
enum {
  ZOV_STATE_SCISSOR = 1,
  ZOV_STATE_CULL = 2,
  ZOV_STATE_DEPTH_TEST = 3,
  ZOV_STATE_DEPTH_WRITE = 4,
  ZOV_STATE_BLEND = 5,
  ZOV_STATE_FOG = 6,
  ZOV_STATE_VIEW_FLAG = 8,
  ZOV_STATE_LIGHTING = 12,
  ZOV_BLEND_SRC_ALPHA = 4,
  ZOV_BLEND_ONE_MINUS_SRC_ALPHA = 5,
  ZOV_DEPTH_ALWAYS = 7,
  ZOV_PRIMITIVE_TRIANGLES = 2,
  ZOV_PRIMITIVE_STRIP = 3,
  ZOV_KIND_SPRITE = 5,
  ZOV_KIND_TILED_LAYER = 18,
  ZOV_TEXTURE_UNBIND = -128,
};

// Its resource managers and their get operations are the graphics
// device's (gfx_device.h).
class zov_c2DDrawDevice : public zov_cGfxDevice {
 public:
  zov_c2DDrawDevice();
  zov_c2DDrawDevice(const zov_c2DDrawDevice&) = delete;
  zov_c2DDrawDevice& operator=(const zov_c2DDrawDevice&) = delete;

  // Virtual operations, in slot order.
  virtual ~zov_c2DDrawDevice();  // 0: the displays given back
  // 1: the main display over the profile's display size, windowed, then
  // the managers; returns the display.
  virtual zov_cDisplayDevice* Init(void* argument);
  // 2: counters cleared, each display refreshed (and counted) in list order.
  virtual void BeginFrame();
  // 3: a new 2D display opened over the rectangle (the main window),
  // registered at the end of the display list; the first one applies the
  // render defaults. Null when memory is short.
  virtual zov_cDisplayDevice* CreateDisplay(void* argument, int32_t left, int32_t top, int32_t right,
                                            int32_t bottom, int fullscreen);
  // 4: unlinks the main display, whatever display is given; true when it
  // was listed.
  virtual bool DestroyDisplay(zov_cDisplayDevice* display);
  // 5: the view matrix (element 15 forced to 1), loaded as the model-view.
  virtual void SetViewMatrix(const float* matrix);
  // 6: the model matrix from a 2D affine record a, b, c, d, tx, ty.
  virtual void SetModelTransform(const float* affine);
  // 7: the renderer's cached projection, 16 floats.
  virtual void GetProjection(float* out);
  // 8: 16 floats (element 15 forced to 1) loaded as the projection.
  virtual void SetProjection(const float* matrix);
  // 9: by the packet's kind; the depth value grows by 0.001 in every case.
  virtual void DrawItem(zov_cDrawPacket* packet);
  // 10: the view made current: the viewport set over the display unless it
  // is current already and unchanged.
  virtual void SetView(zov_c2DView* view);
  virtual void BeginScene(int pass);  // 11
  virtual void EndScene();            // 12
  virtual void Hook() {}              // 13

  // Makes the display the main one and links it into the display list (at
  // the end when atEnd is set).
  void RegisterDisplay(zov_cDisplayDevice* display, int atEnd);
  void SetDisplayRefreshFlag(uint8_t flag) { m_DisplayRefresh = flag; }
  uint8_t GetDisplayRefreshFlag() const { return m_DisplayRefresh; }

  // The sprite and layer draws (DrawItem's kinds 5 and 18).
  void DrawSprite(const zov_cSpriteDraw* sprite, float hx, float hy, float alpha, float z);
  void DrawLayer(const zov_cTiledLayerView* layer, float alpha, int zero, int singleTexture);

  zov_cDisplayDevice* GetMainDisplay() const { return m_MainDisplay; }
  core_cListNode* GetDisplays() const { return m_Displays; }
  uint32_t GetDisplayCount() const { return m_DisplayCount; }
  uint32_t GetSpriteCount() const { return m_SpriteCount; }
  uint32_t GetTextureBindCount() const { return m_TextureBinds; }
  bool IsSceneOpen() const { return m_SceneOpen != 0; }
  zov_c2DView* GetCurrentView() const { return m_CurrentView; }
  float GetDepth() const { return m_Depth; }
  const float* GetViewMatrix() const { return m_ViewMatrix; }
  const float* GetModelMatrix() const { return m_ModelMatrix; }
  bool RenderDefaultsApplied() const { return m_RenderDefaults != 0; }

  vrFrameFigureWords m_Figures;

 private:
  void Reframe();
  void DrawOverlay();
  void DrawFade();

  uint32_t m_TextureBinds;
  uint32_t m_SpriteCount;
  core_cListNode* m_Displays;
  int32_t m_Pass;
  uint32_t m_DisplayCount;
  uint8_t m_SceneOpen;
  zov_cDisplayDevice* m_MainDisplay;
  uint8_t m_DisplayRefresh;
  uint8_t m_RenderDefaults;
  zov_c2DView* m_CurrentView;
  float m_Depth;
  float m_ViewMatrix[16];
  float m_ModelMatrix[16];
};
