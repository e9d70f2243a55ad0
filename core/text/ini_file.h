// Reader of ini files: "[section]" lines, "key = value" lines and ';'
// comments, kept as arrays of records in file order.
#pragma once
#include <cstdint>

#include "core/memory/byte_buffer.h"
#include "core/util/record_array.h"

class core_cString;

class core_cIniKey : public core_cRecord {
 public:
  core_cByteBuffer m_Name;
  core_cByteBuffer m_Value;
  int32_t m_Line = 0;  // from 1
};

class core_cIniKeyArray : public core_cRecordArray {
 public:
  core_cIniKeyArray() : core_cRecordArray(sizeof(core_cIniKey), 100) {}
  void Construct(void* place) override;
};

class core_cIniSection : public core_cRecord {
 public:
  core_cIniKeyArray m_Keys;
  core_cByteBuffer m_Name;
};

class core_cIniSectionArray : public core_cRecordArray {
 public:
  core_cIniSectionArray() : core_cRecordArray(sizeof(core_cIniSection), 100) {}
  void Construct(void* place) override;
};

class core_cIniFile {
 public:
  enum { StringBufferSize = 1024 };

  core_cIniFile();
  // Reads "<name>.ini" whole and parses it; false when it could not be read.
  virtual int Load(const char* name);
  virtual ~core_cIniFile();
  core_cIniFile(const core_cIniFile&) = delete;
  core_cIniFile& operator=(const core_cIniFile&) = delete;

  // Parses ini text already in memory (replacing what was loaded).
  void Parse(const char* text, uint32_t size);

  core_cIniSection* FindSection(const char* name) const;
  // The n-th key (from 0) of that name in the section.
  core_cIniKey* FindKey(const char* section, const char* key, int occurrence) const;
  // Copies the value, or the default, into out (at most outSize - 1
  // characters and a zero byte; a longer value is cut and reported).
  // Returns whether the key was found. conversion is not used.
  int GetValue(const char* section, const char* key, const char* defaultText, char* out, uint32_t outSize,
               int conversion, int occurrence);
  // The same through a 1,024-byte buffer, into an engine string.
  int GetString(const char* section, const char* key, const char* defaultText, core_cString* out, int conversion,
                int occurrence);

  const core_cIniSectionArray& Sections() const { return *m_Sections; }
  const char* FileName() const { return m_FileName.m_Data ? reinterpret_cast<const char*>(m_FileName.m_Data) : ""; }

 private:
  void ParseLine(int32_t lineNumber, core_cIniSection** current);

  core_cByteBuffer m_Line;
  core_cByteBuffer m_Section;
  core_cByteBuffer m_Key;
  core_cByteBuffer m_Value;
  core_cByteBuffer m_FileName;
  core_cIniSectionArray* m_Sections;
  unsigned char* m_Data;
  uint32_t m_Size;
};
