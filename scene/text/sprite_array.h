// The sprite array: a resource that turns one frame set into one frame-set
// sprite per frame (item i shows frame i), so that a text can show a
// character by picking the item of that character. A font is a sprite
// array: its characters text says which item draws which byte (the first
// position of the byte; item 0 when the byte is absent). Its items are
// made on the current 2D scene, resident, and given back to their creator
// when the array is unloaded. Main thread only.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"
#include "scene/resources/resource.h"
#include "scene/text/text_layout.h"

class core_cParam;
class zov_cFrameSetEx;

class zov_cSpriteArray : public zov_cResource, public zov_cGlyphSource {
 public:
  // The resource part, then Load.
  zov_cSpriteArray(zov_cResourceMgr* manager, const char* name, const core_cParam* params, const char* characters);
  ~zov_cSpriteArray() override;

  // Every item loses its resident mark and goes back to its creator.
  void Unload() override;
  bool IsReady() override { return true; }

  // Makes the items: the first with the parameters' "FrameSet" on the
  // current scene, as many as it has frames; "UseOffsetX" 1 (the default)
  // puts every item but the first at x offset 0. Records the widest,
  // narrowest and average width and the tallest height; the first item
  // then takes the ninth item's size and offsets (its own are kept with
  // fewer than nine frames). True; a set without frames (or no scene)
  // gives no items.
  bool Load(const char* itemName, const core_cParam* params, const char* characters);

  // The item that draws the byte; item 0 when it is absent; null without
  // items.
  zov_cFrameSetEx* GetItem(uint8_t character) const;
  int32_t GetItemWidth() const { return m_Widest; }
  int32_t GetItemHeight() const { return m_Tallest; }
  int32_t GetNarrowest() const { return m_Narrowest; }
  int32_t GetAverageWidth() const { return m_Average; }
  int32_t GetCount() const { return m_Count; }
  zov_cFrameSetEx* GetItemAt(int32_t i) const { return i >= 0 && i < m_Count ? m_Items[i] : nullptr; }
  const core_cString& GetCharacters() const { return m_Characters; }
  // The width of the item that draws the byte; 0 without items.
  int32_t GetGlyphWidth(uint8_t character) const override;

 private:
  core_cString m_ItemName;
  core_cString m_Characters;
  zov_cFrameSetEx** m_Items;
  int32_t m_Count;
  int32_t m_Widest, m_Narrowest, m_Average, m_Tallest;
};
