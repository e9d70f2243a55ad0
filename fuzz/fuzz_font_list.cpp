// The font list ("Fontes.bin") over arbitrary parameter-file bytes read from
// a file: its entries, look-ups by label, and for each entry a sprite array
// made from its characters (no scene here, so no items) asked for every byte.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/params/param.h"
#include "fuzz/param_file_start.h"
#include "fuzz/scratch_file.h"
#include "scene/text/font_list.h"
#include "scene/text/sprite_array.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzParamFileStart();
  if (size > (1u << 20)) return 0;
  const std::string path = fuzzWriteScratch("Fontes.bin", data, size);
  if (path.empty()) return 0;
  if (!core_FontListLoad(path.c_str())) {
    core_FontListFree();
    return 0;
  }
  zov_cFontList* list = core_GetFontList();
  if (!list) __builtin_trap();
  for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
    const zov_FontEntry* e = list->GetEntry(i);
    if (!e || list->FindEntry(e->label.Text()) == nullptr) __builtin_trap();
    // The frame set cannot load without a scene: no font comes of it.
    if (zov_cSpriteArray* font = core_GetFont(e->label.Text(), nullptr)) core_ReleaseFont(font);
    zov_cSpriteArray array(nullptr, e->label.Text(), e->params, e->characters.Text());
    for (int c = 0; c < 256; ++c) {
      if (array.GetItem(static_cast<uint8_t>(c)) != nullptr && array.GetCount() == 0) __builtin_trap();
      array.GetGlyphWidth(static_cast<uint8_t>(c));
    }
  }
  if (list->GetEntry(-1) || list->GetEntry(list->GetEntryCount())) __builtin_trap();
  core_FontListFree();
  return 0;
}
