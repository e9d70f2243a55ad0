// The font list: the resource manager that hands out fonts (sprite arrays)
// by name, built from the font description file "Fontes.bin". Its root
// ("Fontes") holds "NbFonte"; each child node is one font entry with
// "Label" (the font's name, default "NULL"), "TexFile" (its frame set,
// default "NULL") and, as the node's data, the font's characters: byte i
// of the data is drawn by frame i ("NbChars" says how many; a count past
// the data is cut to it). One font list is loaded at start-up; core_GetFont
// asks it. Main thread only.
#pragma once
#include <cstdint>

#include "core/params/param_file.h"
#include "core/text/engine_string.h"
#include "scene/resources/resource.h"

class core_cParam;
class zov_cSpriteArray;

struct zov_FontEntry {
  core_cString label;
  core_cString texFile;
  core_cString characters;
  const core_cParam* params;  // the entry node's own list
};

class zov_cFontList : public zov_cResourceMgr {
 public:
  zov_cFontList();
  ~zov_cFontList() override;

  // Reads the description file (replacing what was read before); false,
  // with no entries, when it is absent or malformed.
  bool Load(const char* fileName);
  // An existing font of that name with one more holder; else the entry
  // labelled name gives a new sprite array with "FrameSet" = its "TexFile"
  // and "UseOffsetX" = that of params (default 1). Null when no entry has
  // the name or its frame set has no frames.
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;

  int32_t GetEntryCount() const { return m_Count; }
  const zov_FontEntry* GetEntry(int32_t i) const { return i >= 0 && i < m_Count ? &m_Entries[i] : nullptr; }
  const zov_FontEntry* FindEntry(const char* label) const;

 private:
  void Forget();
  core_cParamFile m_File;
  zov_FontEntry* m_Entries;
  int32_t m_Count;
};

// The program's font list: loads it from fileName (made at the first call;
// a second call reads the file again). False when the file is not read.
bool core_FontListLoad(const char* fileName);
// Releases every font still held and forgets the list.
void core_FontListFree();
zov_cFontList* core_GetFontList();
// The font list's get-or-create; null without a list or such a font.
zov_cSpriteArray* core_GetFont(const char* name, const core_cParam* params);
// One holder less (the font list deletes the font with the last one).
void core_ReleaseFont(zov_cSpriteArray* font);
