/*
 * Owns one heap block of bytes and reads it through a position that moves only forward until the
 * contents are replaced. Filling goes through Alloc or Set, which both drop the old block and
 * restart at position 0. The scanning steps work from the position on, and the indexes they return
 * count from the start of the data.
 */
#include "core/memory/byte_buffer.h"

#include <cstring>

#include "core/memory/allocator.h"

namespace {
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
}  // namespace

void core_cByteBuffer::Init() {
  m_Data = nullptr;
  m_Length = 0;
  m_Position = 0;
}

void core_cByteBuffer::Free() {
  core_MemFree(m_Data);
  Init();
}

void core_cByteBuffer::Alloc(uint32_t n) {
  Free();  // the old block would be lost otherwise
  if (n == 0) return;
  m_Data = static_cast<uint8_t*>(core_MemAlloc(n + 1));
  std::memset(m_Data, 0, n + 1u);
  m_Length = n;
}

void core_cByteBuffer::Set(const void* bytes, uint32_t n) {
  // The old block goes last: the bytes may lie inside it.
  uint8_t* old = m_Data;
  Init();
  if (n) {
    m_Data = static_cast<uint8_t*>(core_MemAlloc(n + 1));
    // Zeroing first leaves the terminator in place, and n zero bytes when bytes is null.
    std::memset(m_Data, 0, n + 1u);
    if (bytes) std::memcpy(m_Data, bytes, n);
    m_Length = n;
  }
  core_MemFree(old);
}

void core_cByteBuffer::Copy(const core_cByteBuffer& other) {
  // Copying onto itself must do nothing, since Set would rewind the position.
  if (&other != this) Set(other.m_Data, other.m_Length);
}

void core_cByteBuffer::SetText(const char* text) {
  Set(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

uint8_t core_cByteBuffer::GetByte() {
  if (m_Position >= m_Length) return 0;
  return m_Data[m_Position++];
}

int32_t core_cByteBuffer::FindByte(uint8_t b) const {
  for (uint32_t i = m_Position; i < m_Length; ++i)
    if (m_Data[i] == b) return static_cast<int32_t>(i);
  return -1;
}

uint32_t core_cByteBuffer::SkipBlanks() {
  while (m_Position < m_Length && IsBlank(m_Data[m_Position])) ++m_Position;
  return m_Length - m_Position;
}

uint32_t core_cByteBuffer::SkipWord() {
  while (m_Position < m_Length && !IsBlank(m_Data[m_Position])) ++m_Position;
  return m_Length - m_Position;
}

int32_t core_cByteBuffer::LastNonBlank(int32_t index) const {
  if (m_Length == 0) return -1;
  // 64 bits signed, so that with position 0 the loop can step down to -1 and stop.
  int64_t i = (index < 0 || static_cast<uint32_t>(index) >= m_Length) ? m_Length - 1 : index;
  for (; i >= static_cast<int64_t>(m_Position); --i)
    if (!IsBlank(m_Data[i])) return static_cast<int32_t>(i);
  return -1;
}

int32_t core_cByteBuffer::TrimmedLength(int32_t index) {
  SkipBlanks();
  int32_t last = LastNonBlank(index);
  if (last < 0) return -1;
  // For "  ab " from position 0, SkipBlanks moves to 2 and last is 3, giving 2.
  return last - static_cast<int32_t>(m_Position) + 1;
}

bool core_cByteBuffer::Equals(const char* text) const {
  size_t n = text ? std::strlen(text) : 0;
  // Compares the whole data whatever the position; the n == 0 test keeps null pointers out of
  // memcmp.
  return n == m_Length && (n == 0 || std::memcmp(m_Data, text, n) == 0);
}
