// Checking and reading animation files in place.
#include "scene/animators/ani_file.h"

#include <cstring>

#include "core/util/little_endian.h"

namespace {

// Checks an animation file's bytes once in Open, then answers lookups straight from them, stepping
// from record to record by the size field at offset 72. Open stores the pointer only after every
// record has passed, so GetRecord and Find can walk without bounds checks of their own. The
// records handed out point into the caller's buffer, which must therefore outlive both the table
// and them.
zov_AniRecord RecordAt(const uint8_t* p) {
  zov_AniRecord r;
  r.bytes = p;
  r.framesPerSecond = vrLoad32LE(p + 64);
  r.playOnce = vrLoad32LE(p + 68);
  r.frameCount = vrLoad32LE(p + 76);
  return r;
}
}  // namespace

int16_t zov_AniRecord::Entry(uint32_t i) const {
  if (!bytes || i >= frameCount) return 0;
  const uint8_t* p = bytes + ZOV_ANI_RECORD_HEAD_SIZE + 2 * static_cast<uint64_t>(i);
  // The bytes are joined low first, so alignment and host byte order do not matter; FF FF becomes
  // 65535 and then -1.
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

bool zov_cAniTable::Open(const uint8_t* data, uint32_t size) {
  Close();
  if (!data || size < ZOV_ANI_HEADER_SIZE) return false;
  // GetFrameSetName returns these bytes as a C string, so the zero must lie within the first 40.
  if (!memchr(data, 0, ZOV_ANI_NAME_SIZE)) return false;
  const uint32_t count = vrLoad32LE(data + ZOV_ANI_NAME_SIZE);
  // Each record takes at least its head: a larger count cannot be true.
  if (count > (size - ZOV_ANI_HEADER_SIZE) / ZOV_ANI_RECORD_HEAD_SIZE) return false;
  uint64_t at = ZOV_ANI_HEADER_SIZE;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + ZOV_ANI_RECORD_HEAD_SIZE > size) return false;
    const uint8_t* p = data + at;
    // Both values are widened to 64 bits: with 0x80000000 frames, 80 + 2 * frames would wrap to 80
    // in 32 bits and pass the check.
    const uint64_t recordSize = vrLoad32LE(p + 72);
    const uint64_t frames = vrLoad32LE(p + 76);
    // A size of 0 would make every record read as this one; entries must
    // stay inside their record and the record inside the file.
    if (recordSize < ZOV_ANI_RECORD_HEAD_SIZE + 2 * frames) return false;
    if (at + recordSize > size) return false;
    at += recordSize;
  }
  m_Data = data;
  m_Size = size;
  m_Count = count;
  return true;
}

void zov_cAniTable::Close() {
  m_Data = nullptr;
  m_Size = 0;
  m_Count = 0;
}

const char* zov_cAniTable::GetFrameSetName() const {
  return m_Data ? reinterpret_cast<const char*>(m_Data) : "";
}

zov_AniRecord zov_cAniTable::GetRecord(uint32_t index) const {
  zov_AniRecord none = {nullptr, 0, 0, 0};
  if (!m_Data || index >= m_Count) return none;
  uint32_t at = ZOV_ANI_HEADER_SIZE;
  for (uint32_t i = 0; i < index; ++i) at += vrLoad32LE(m_Data + at + 72);
  return RecordAt(m_Data + at);
}

int32_t zov_cAniTable::Find(const char* name) const {
  if (!m_Data || !name) return -1;
  uint32_t at = ZOV_ANI_HEADER_SIZE;
  for (uint32_t i = 0; i < m_Count; ++i) {
    const char* recordName = reinterpret_cast<const char*>(m_Data + at);
    // The limit keeps the compare inside the name field even when all 64 bytes are used and no
    // zero follows.
    if (strncmp(recordName, name, ZOV_ANI_RECORD_NAME_SIZE) == 0) return static_cast<int32_t>(i);
    at += vrLoad32LE(m_Data + at + 72);
  }
  return -1;
}
