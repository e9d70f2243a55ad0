// The draw packet: what a render item hands its drawing device and the
// scene hands the graphics device. The render item writes its world values
// and bounds; the drawing device (a sprite, frame set or primitive) writes
// its kind and a pointer to itself; the graphics device draws by kind.
#pragma once
#include <cstdint>

#include "scene/maths/transform.h"

class zov_c2DItem;
class zov_cSceneObject;
struct zov_cSpriteDraw;

struct zov_cDrawPacket {
  int32_t m_Kind;               // draw kind (5 sprite, 18 tiled layer...)
  zov_cSceneObject* m_Object;   // the scene object that drew itself in
  zov_c2DItem* m_Item;          // the render item being drawn
  void* m_Layer;                // a layer or world, for their kinds
  int32_t m_Priority;           // world priority, 0 when negative
  float m_ScaleX, m_ScaleY;     // world scale (flips included)
  int32_t m_Angle;              // world angle, 4096 steps
  float m_Alpha;                // world alpha
  zov_cRect m_Bounds;           // the item's own bounds
  float m_OriginX, m_OriginY;   // drawing offset (only with use-offset)
  zov_cRect m_SubtreeBounds;    // the bounds of the item and its subtree
  float m_Transform[16];        // a coefficient item's transform record
  float m_CoefX, m_CoefY;       // a coefficient item's coefficients
  uint32_t m_Group;             // the item group of the drawing device
  // Updater elements (kind 2): two arrays and their record count.
  uint8_t* m_First;
  uint8_t* m_Second;
  uint32_t m_Count;
  // A sprite (kind 5): its frame, textures, hotspot and colours.
  const zov_cSpriteDraw* m_Sprite;
};
