// The sprite array: one frame-set sprite per frame.
#include "scene/text/sprite_array.h"

#include <cstring>
#include <new>

#include "core/params/param.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"

namespace {
// The index of the item whose size the first item takes.
constexpr int32_t kSizeItem = 8;

void GiveBack(zov_cFrameSetEx* item) {
  if (!item) return;
  core_cParam none;
  item->LoadResident(none);
  if (zov_cSceneObjectCreator* creator = item->GetCreator()) creator->DestroyObject(item);
  else delete item;
}
}  // namespace

zov_cSpriteArray::zov_cSpriteArray(zov_cResourceMgr* manager, const char* name, const core_cParam* params,
                                   const char* characters)
    : zov_cResource(manager, name), m_Items(nullptr), m_Count(0), m_Widest(0), m_Narrowest(0), m_Average(0),
      m_Tallest(0) {
  Load(name, params, characters);
}

zov_cSpriteArray::~zov_cSpriteArray() { Unload(); }

bool zov_cSpriteArray::Load(const char* itemName, const core_cParam* params, const char* characters) {
  Unload();
  m_ItemName = itemName ? itemName : "";
  m_Characters = characters ? characters : "";
  zov_c2DScene* scene = core_GetCurrentScene();
  if (!scene) return true;
  // Every item is made resident: it outlives the letters that show it.
  core_cParam made(params);
  made.SetField("Resident", "1");
  auto* first = dynamic_cast<zov_cFrameSetEx*>(scene->CreateFrameSetEx(m_ItemName.Text(), &made, 0));
  if (!first) return true;
  const int32_t count = first->GetFrameCount();
  if (count <= 0) {
    // A set without frames is no font: nothing is kept.
    GiveBack(first);
    return true;
  }
  m_Items = new (std::nothrow) zov_cFrameSetEx*[count]();
  if (!m_Items) {
    GiveBack(first);
    return true;
  }
  m_Count = count;
  m_Items[0] = first;
  first->SetFrame(0);
  const int useOffsetX = params ? params->GetInt("UseOffsetX", 1) : 1;
  int64_t sum = first->GetFrameWidth();
  m_Widest = m_Narrowest = first->GetFrameWidth();
  m_Tallest = first->GetFrameHeight();
  for (int32_t i = 1; i < count; ++i) {
    auto* item = dynamic_cast<zov_cFrameSetEx*>(scene->CreateFrameSetEx(m_ItemName.Text(), &made, 0));
    if (!item) {
      m_Count = i;  // memory short: the items made so far
      break;
    }
    m_Items[i] = item;
    item->SetFrame(i);
    if (useOffsetX == 1) item->SetMetrics(item->GetFrameWidth(), item->GetFrameHeight(), 0, item->GetOffsetY());
    const int32_t w = item->GetFrameWidth(), h = item->GetFrameHeight();
    sum += w;
    if (w > m_Widest) m_Widest = w;
    if (w < m_Narrowest) m_Narrowest = w;
    if (h > m_Tallest) m_Tallest = h;
  }
  m_Average = static_cast<int32_t>(sum / m_Count);
  // The first item (the one absent bytes show) takes the ninth item's size
  // and offsets; a smaller set keeps its own.
  if (m_Count > kSizeItem) {
    const zov_cFrameSetEx* ninth = m_Items[kSizeItem];
    first->SetMetrics(ninth->GetFrameWidth(), ninth->GetFrameHeight(), ninth->GetOffsetX(), ninth->GetOffsetY());
  }
  return true;
}

void zov_cSpriteArray::Unload() {
  if (m_Items) {
    for (int32_t i = 0; i < m_Count; ++i) GiveBack(m_Items[i]);
    delete[] m_Items;
  }
  m_Items = nullptr;
  m_Count = 0;
  m_Widest = m_Narrowest = m_Average = m_Tallest = 0;
}

zov_cFrameSetEx* zov_cSpriteArray::GetItem(uint8_t character) const {
  if (m_Count <= 0) return nullptr;
  const char* text = m_Characters.Text();
  const size_t length = std::strlen(text);
  const void* at = character ? std::memchr(text, character, length) : nullptr;
  const int32_t index = at ? static_cast<int32_t>(static_cast<const char*>(at) - text) : 0;
  return index < m_Count ? m_Items[index] : m_Items[0];
}

int32_t zov_cSpriteArray::GetGlyphWidth(uint8_t character) const {
  const zov_cFrameSetEx* item = GetItem(character);
  return item ? item->GetFrameWidth() : 0;
}
