/*
 * Holds a whole parameter file in one owned block and builds a node tree over it. Both load paths
 * drop the old tree and bytes, fill the block and call Build, which takes the padding and version
 * from the header text and makes the root node from the bytes behind the text's zero. A failed
 * build leaves no tree, while the bytes stay until the next load or the destructor.
 */
#include "core/params/param_file.h"

#include <cstdlib>
#include <cstring>

#include "core/files/archive_damage.h"
#include "core/params/param_file_read.h"
#include "core/util/diagnostics.h"

core_cParamFile::core_cParamFile() : m_Root(nullptr), m_Bytes(nullptr), m_Size(0), m_Loaded(1) {}

core_cParamFile::core_cParamFile(const core_cString& name, uint8_t share) : core_cParamFile() { Load(name, share); }

core_cParamFile::~core_cParamFile() { Clear(); }

void core_cParamFile::Clear() {
  // The tree's fields and data may point into the bytes: the tree goes first.
  delete m_Root;
  m_Root = nullptr;
  delete[] m_Bytes;
  m_Bytes = nullptr;
  m_Size = 0;
}

uint8_t core_cParamFile::Load(const core_cString& name, uint8_t share) {
  Clear();
  m_Loaded = core_FileReadWhole(name.Text(), &m_Bytes, &m_Size);
  if (!m_Loaded) return 0;
  m_Loaded = Build(share);
  if (m_Loaded) return 1;
  core_Assert(0, "parameter file %s is malformed", name.Text());
  // The game's error handler is silent: an archive entry refused here is
  // damage of the archive, noted so that start-up tells it.
  vrArchiveNoteUnreadable(name.Text());
  return 0;
}

uint8_t core_cParamFile::LoadFromMemory(const void* bytes, uint32_t size, uint8_t share) {
  Clear();
  m_Loaded = bytes && size > 0;
  if (!m_Loaded) return 0;
  m_Bytes = new unsigned char[size];
  std::memcpy(m_Bytes, bytes, size);
  m_Size = size;
  m_Loaded = Build(share);
  return m_Loaded;
}

uint8_t core_cParamFile::Build(uint8_t share) {
  // The search is bounded by m_Size because the bytes may hold no zero at all; the text assignment
  // to m_Header further down needs one.
  const void* zero = std::memchr(m_Bytes, 0, m_Size);
  if (!zero) {
    core_Assert(0, "parameter file: header text without its end");
    return 0;
  }
  size_t headerLength = static_cast<const unsigned char*>(zero) - m_Bytes;
  if (headerLength > core_cString::MaxLength) {
    core_Assert(0, "parameter file: header text too long");
    return 0;
  }
  m_Header = reinterpret_cast<const char*>(m_Bytes);
  int pad = GetHeaderInt("_Pad", 4);
  // A power of two has a single bit set, so 8 & 7 is 0 and passes, while 12 & 11 is 8 and is
  // refused.
  if (pad <= 0 || pad > 65536 || (pad & (pad - 1)) != 0) {
    core_Assert(0, "parameter file: _Pad %d is not a power of two", pad);
    return 0;
  }
  unsigned char* rootHeader = m_Bytes + headerLength + 1;
  const unsigned char* end = m_Bytes + m_Size;
  // A file that ends with the header's zero byte has nothing left for a root node.
  if (rootHeader >= end) {
    core_Assert(0, "parameter file: no root node");
    return 0;
  }
  uint8_t binary = std::atof(GetVersion().Text()) > 1.0;
  m_Root = new core_cParamNode(nullptr, rootHeader, end, static_cast<uint32_t>(pad), share, binary, 0);
  // The constructor cannot return a result, so the node is asked afterwards and a failed tree is
  // deleted at once.
  if (m_Root->Failed()) {
    delete m_Root;
    m_Root = nullptr;
    return 0;
  }
  return 1;
}

core_cString core_cParamFile::GetVersion() const {
  core_cString version;
  m_Header.GetKeyValue(&version, "_Version_", "1.0");
  return version;
}

int core_cParamFile::GetHeaderInt(const char* key, int defaultValue) const {
  // A marker no header value holds tells an absent key from an empty value.
  static const char kAbsent[] = "\x01";
  core_cString value;
  m_Header.GetKeyValue(&value, key, kAbsent);
  if (value == kAbsent) return defaultValue;
  return value.ToInt();
}
