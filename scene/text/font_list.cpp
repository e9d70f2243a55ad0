// The font list and the program's fonts.
#include "scene/text/font_list.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/files/archive_damage.h"
#include "core/params/param.h"
#include "core/params/param_tree.h"
#include "scene/text/sprite_array.h"

namespace {
// Hands out fonts by name, making each one on first request and sharing it by reference count
// afterwards. Load turns the description file into entries; GetOrCreate looks among the live fonts
// first and only then uses FindEntry to build a sprite array from an entry. The core_ functions
// work on this one list, so core_GetFont gives null until core_FontListLoad has made it. Each font
// obtained is matched by one core_ReleaseFont.
zov_cFontList* g_fontList = nullptr;
}  // namespace

zov_cFontList::zov_cFontList() : zov_cResourceMgr(), m_Entries(nullptr), m_Count(0) {}

zov_cFontList::~zov_cFontList() {
  // Fonts still held are deleted with the list.
  while (zov_cResource* r = GetList()) {
    while (r->GetReferences() > 1) r->DecRef();
    while (r->GetReferences() < 1) r->AddRef();
    // The count is now exactly 1, so this is the last holder's release. It must take the font off
    // the list, or the outer loop would not end.
    Release(r);
  }
  Forget();
}

void zov_cFontList::Forget() {
  delete[] m_Entries;
  m_Entries = nullptr;
  m_Count = 0;
}

bool zov_cFontList::Load(const char* fileName) {
  // The entries point into the tree held by m_File, so they go before the file is replaced. Fonts
  // already made stay and are still found by name.
  Forget();
  if (!m_File.Load(core_cString(fileName ? fileName : ""), 0)) return false;
  const core_cParamNode* root = m_File.GetRoot();
  if (!root) return false;
  int32_t count = 0;
  for (const core_cParamNode* n = root->GetFirstChild(); n; n = n->GetNext()) ++count;
  if (count == 0) return true;
  m_Entries = new (std::nothrow) zov_FontEntry[count];
  if (!m_Entries) return false;
  int32_t i = 0;
  for (const core_cParamNode* n = root->GetFirstChild(); n; n = n->GetNext(), ++i) {
    zov_FontEntry& e = m_Entries[i];
    e.label = n->GetString("Label", "NULL");
    e.texFile = n->GetString("TexFile", "NULL");
    // Borrowed from the node, not copied: it is valid only while m_File keeps this tree.
    e.params = &n->GetParams();
    // The characters are the node's data; "NbChars" never reaches past it,
    // and the text stops at a zero byte.
    uint32_t size = n->GetDataSize();
    // With 96 bytes of data, "NbChars" 64 gives 64 characters; 200, a negative number or no key
    // gives all 96.
    const int nbChars = n->GetInt("NbChars", static_cast<int>(size));
    if (nbChars >= 0 && static_cast<uint32_t>(nbChars) < size) size = static_cast<uint32_t>(nbChars);
    const char* data = reinterpret_cast<const char*>(n->GetData());
    std::string text = data ? std::string(data, size) : std::string();
    text = text.c_str();
    e.characters = text.c_str();
  }
  m_Count = count;
  return true;
}

const zov_FontEntry* zov_cFontList::FindEntry(const char* label) const {
  if (!label) return nullptr;
  // With equal labels the first entry wins.
  for (int32_t i = 0; i < m_Count; ++i)
    if (std::strcmp(m_Entries[i].label.Text(), label) == 0) return &m_Entries[i];
  return nullptr;
}

zov_cResource* zov_cFontList::GetOrCreate(const char* name, const core_cParam* params) {
  // An existing font is returned as it is: params, and with it "UseOffsetX", counts only for the
  // request that makes the font.
  if (zov_cResource* found = Lookup(name)) {
    AddRef(found);
    return found;
  }
  const zov_FontEntry* entry = FindEntry(name);
  if (!entry) return nullptr;
  core_cParam made;
  made.SetField("FrameSet", entry->texFile.Text());
  char useOffsetX[16];
  std::snprintf(useOffsetX, sizeof useOffsetX, "%d", params ? params->GetInt("UseOffsetX", 1) : 1);
  made.SetField("UseOffsetX", useOffsetX);
  auto* font = new (std::nothrow) zov_cSpriteArray(this, name, &made, entry->characters.Text());
  if (!font) return nullptr;
  // The constructor cannot report failure, so the item count tells. It is also 0 when there is no
  // current scene.
  if (font->GetCount() == 0) {
    // A frame set without frames makes no font.
    delete font;
    return nullptr;
  }
  Add(font);
  AddRef(font);
  return font;
}

bool core_FontListLoad(const char* fileName) {
  if (!g_fontList) g_fontList = new (std::nothrow) zov_cFontList();
  if (g_fontList && g_fontList->Load(fileName)) return true;
  std::fprintf(stderr, "vivar: cannot load the font list %s\n", fileName ? fileName : "");
  vrArchiveNoteUnreadable(fileName);
  return false;
}

// Fonts still held are deleted too, so pointers from core_GetFont must not be used after this.
void core_FontListFree() {
  delete g_fontList;
  g_fontList = nullptr;
}

zov_cFontList* core_GetFontList() { return g_fontList; }

zov_cSpriteArray* core_GetFont(const char* name, const core_cParam* params) {
  if (!g_fontList) return nullptr;
  // The cast holds because GetOrCreate makes nothing but sprite arrays; null stays null.
  return static_cast<zov_cSpriteArray*>(g_fontList->GetOrCreate(name, params));
}

void core_ReleaseFont(zov_cSpriteArray* font) {
  // The release goes to the font's own manager, which need not be the program's list.
  if (font && font->GetManager()) font->GetManager()->Release(font);
}
