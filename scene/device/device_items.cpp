// The drawing device's draw packets: sprites and tiled layers.
#include <cstdint>

#include "render/vadurov.h"
#include "render/texture/texture.h"
#include "scene/device/draw_device_2d.h"
#include "scene/objects/draw_packet.h"

namespace {
// Stage modes of the two units by mode pair: 0 modulate and modulate (the
// single-texture form replaces on unit 0), 1 add and modulate.
void StageModes(int pair, int single, int out[2]) {
  // Pair 1 is tested before single, which is no conflict: both callers pass pair 0 whenever they
  // draw with a single texture.
  if (pair == 1) {
    out[0] = 4;
    out[1] = 1;
  } else {
    out[0] = single ? 0 : 1;
    out[1] = 1;
  }
}

// The integer part in 16.16 fixed point, truncated toward zero, then
// shifted right arithmetically by 16.
int32_t FixedFloor(float v) { return static_cast<int32_t>(v * 65536.0f) >> 16; }
}  // namespace

// A null packet, an unknown kind or a missing payload draws nothing, yet the depth step at the end
// still happens.
void zov_c2DDrawDevice::DrawItem(zov_cDrawPacket* packet) {
  if (packet) {
    if (packet->m_Kind == ZOV_KIND_SPRITE && packet->m_Sprite) {
      const zov_cSpriteDraw* s = packet->m_Sprite;
      const float hx = s->useOwnHotspot ? s->ownHotspot[0] : static_cast<float>(s->hotspotX);
      const float hy = s->useOwnHotspot ? s->ownHotspot[1] : static_cast<float>(s->hotspotY);
      DrawSprite(s, hx, hy, packet->m_Alpha, 0.0f);
    } else if (packet->m_Kind == ZOV_KIND_TILED_LAYER && packet->m_Layer) {
      vadurov_BindTexture(1, -1, 0);
      const zov_cTiledLayerView* layer = static_cast<const zov_cTiledLayerView*>(packet->m_Layer);
      DrawLayer(layer, packet->m_Alpha, 0, layer->IsSingleTexture());
    }
  }
  // BeginScene puts this back to 0 when it opens pass 0.
  m_Depth += 0.001f;
}

// The quad is placed by m_ModelMatrix, so SetModelTransform must have run for this sprite first.
void zov_c2DDrawDevice::DrawSprite(const zov_cSpriteDraw* sprite, float hx, float hy, float alpha, float z) {
  ++m_SpriteCount;
  static const float kWhite[4][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  int32_t textures[2] = {-1, -1};
  int count = 0, pair;
  const float(*colours)[3];
  if (sprite->singleTexture) {
    // The single-texture form takes the second slot but draws it on unit 0, with unit 1 unbound
    // and white vertices.
    textures[count++] = sprite->textures[1];
    vadurov_BindTexture(1, -1, 0);
    ++m_TextureBinds;
    pair = 0;
    colours = kWhite;
  } else {
    // Stops at the first negative slot, so the list has no gaps and its index is also the texture
    // unit. A negative first slot hides the second.
    for (int i = 0; i < 2 && sprite->textures[i] >= 0; ++i) textures[count++] = sprite->textures[i];
    pair = sprite->modeIndex;
    colours = sprite->colours;
  }
  vadurov_DisableState(ZOV_STATE_CULL);
  vadurov_EnableState(ZOV_STATE_BLEND);
  vadurov_SetBlendFunc(ZOV_BLEND_SRC_ALPHA, ZOV_BLEND_ONE_MINUS_SRC_ALPHA);
  ++m_TextureBinds;
  int modes[2];
  StageModes(pair, sprite->singleTexture, modes);
  for (int i = 0; i < count; ++i) {
    vadurov_BindTexture(i, textures[i], 0);
    vadurov_SetTexEnv(i, modes[i]);
  }
  const float w = sprite->width, h = sprite->height;
  // Subtracting the hotspot puts it on the model origin: width 64 with hotspot 16 spans x from -16
  // to 48. The corners zigzag right, left, right, left as a strip needs; swapping the last two
  // would fold the quad.
  const float corners[4][4] = {{w - hx, -hy, sprite->u1, sprite->v0},
                               {-hx, -hy, sprite->u0, sprite->v0},
                               {w - hx, h - hy, sprite->u1, sprite->v1},
                               {-hx, h - hy, sprite->u0, sprite->v1}};
  vadurov_Begin(ZOV_PRIMITIVE_STRIP, m_ModelMatrix);
  for (int v = 0; v < 4; ++v) {
    vadurov_Color4f(alpha, colours[v][0], colours[v][1], colours[v][2]);
    for (int unit = 0; unit < count; ++unit) vadurov_TexCoord2f(unit, corners[v][2], corners[v][3]);
    vadurov_Vertex3f(corners[v][0], corners[v][1], z);
  }
  vadurov_End();
  vadurov_BindTexture(0, ZOV_TEXTURE_UNBIND, 0);
}

// Walks the clusters that the layer's visible rectangle touches, row by row, and draws each
// cluster's runs with the model matrix moved to that cluster.
void zov_c2DDrawDevice::DrawLayer(const zov_cTiledLayerView* layer, float, int, int singleTexture) {
  const float cw = layer->GetTileWidth() * layer->GetClusterSize();
  const float ch = layer->GetTileHeight() * layer->GetClusterSize();
  // A layer without a cluster size would never step.
  if (!(cw >= 1.0f) || !(ch >= 1.0f)) return;
  float x0, y0, x1, y1;
  layer->GetVisibleRect(&x0, &y0, &x1, &y1);
  // The loop overwrites the matrix translation, so the layer's origin is kept here for the
  // position sums and for the restore at the end.
  const float ox = m_ModelMatrix[12], oy = m_ModelMatrix[13], oz = m_ModelMatrix[14];
  const int32_t c0 = static_cast<int16_t>(FixedFloor(x0 / cw));
  const int32_t r0 = FixedFloor(y0 / ch);
  // The size check above keeps both divisors at 1 or more. With x0 = 300 and clusters 256 wide, c0
  // and q are both 1, so column 1 starts at ox + 256.
  const int32_t q = FixedFloor(x0) / FixedFloor(cw);
  const int32_t p = FixedFloor(y0) / FixedFloor(ch);
  const float px = ox + static_cast<float>(q) * cw, py = oy + static_cast<float>(p) * ch;
  int32_t row = r0;
  for (float y = py; y < oy + y1; y += ch, ++row) {
    int32_t column = c0;
    for (float x = px; x < ox + x1; x += cw, ++column) {
      // The cut feeds the next step too: from ox 10.5, clusters 256 wide land at 10, 266 and 522.
      x = static_cast<float>(static_cast<int32_t>(x));
      const zov_cClusterRun* runs = nullptr;
      const int count = layer->GetCluster(column, row, &runs);
      // An empty cluster still advances x and column together, so later clusters keep their
      // places.
      if (count <= 0 || !runs) continue;
      m_ModelMatrix[12] = x;
      m_ModelMatrix[13] = y;
      m_ModelMatrix[14] = 0.0f;
      m_ModelMatrix[15] = 1.0f;
      for (int i = 0; i < count; ++i) {
        int32_t pair[2];
        layer->GetPagePair(runs[i].page, pair);
        int32_t textures[2] = {-1, -1};
        int used = 0, modePair;
        if (singleTexture) {
          // The same slot choice as in DrawSprite: the second texture of the pair, on unit 0.
          textures[used++] = pair[1];
          modePair = 0;
        } else {
          for (int t = 0; t < 2 && pair[t] != -1; ++t) textures[used++] = pair[t];
          modePair = layer->GetModeIndex();
        }
        if (singleTexture) {
          vadurov_BindTexture(0, textures[0], 0);
          vadurov_BindTexture(1, -1, 0);
        }
        vadurov_DisableState(ZOV_STATE_CULL);
        vadurov_EnableState(ZOV_STATE_BLEND);
        vadurov_SetBlendFunc(ZOV_BLEND_SRC_ALPHA, ZOV_BLEND_ONE_MINUS_SRC_ALPHA);
        int modes[2];
        StageModes(modePair, singleTexture, modes);
        for (int t = 0; t < used; ++t) {
          vadurov_SetTexEnv(t, modes[t]);
          vadurov_BindTexture(t, textures[t], 0);
        }
        vadurov_DrawMesh(runs[i].mesh, 0, runs[i].vertexCount, ZOV_PRIMITIVE_TRIANGLES, m_ModelMatrix);
      }
    }
  }
  // Puts the layer's own origin back, so the matrix no longer points at the last cluster drawn.
  m_ModelMatrix[12] = ox;
  m_ModelMatrix[13] = oy;
  m_ModelMatrix[14] = oz;
  m_ModelMatrix[15] = 1.0f;
}
