// Parameter files: a zero-terminated text header ("_Version_=2.0 _Pad=4
// _NbNode=7") followed by one tree of nodes. Version 1.0 and below has text
// node headers, later versions binary ones. The file is read whole into one
// block and the tree is built over it.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"
#include "core/params/param_tree.h"

class core_cParamFile {
 public:
  core_cParamFile();
  core_cParamFile(const core_cString& name, uint8_t share);
  virtual ~core_cParamFile();
  core_cParamFile(const core_cParamFile&) = delete;
  core_cParamFile& operator=(const core_cParamFile&) = delete;

  // Loads the file by name through the framework's file access. Returns the
  // loaded flag: 0 for an absent, unreadable or malformed file (reported;
  // a malformed entry of a mounted archive file is noted as damaged).
  uint8_t Load(const core_cString& name, uint8_t share);
  // The same over bytes already in memory (copied into the file's own block).
  uint8_t LoadFromMemory(const void* bytes, uint32_t size, uint8_t share);

  core_cParamNode* GetRoot() const { return m_Root; }
  uint8_t IsLoaded() const { return m_Loaded; }
  core_cString GetVersion() const;
  int GetHeaderInt(const char* key, int defaultValue) const;
  const core_cString& GetHeaderText() const { return m_Header; }

 private:
  void Clear();
  // Steps after the bytes are in m_Bytes: header text, then the tree.
  uint8_t Build(uint8_t share);

  core_cParamNode* m_Root;
  core_cString m_Header;
  unsigned char* m_Bytes;
  uint32_t m_Size;
  uint8_t m_Loaded;
};
