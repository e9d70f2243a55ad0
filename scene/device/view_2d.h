// The view: the rectangle of a display that a viewport draws into, its two
// camera entries (0 the scene camera, 1 the head-up camera), the clear
// settings and, per entry, a block of per-frame data for the drawing device
// (an overlay switch and its colour). Views live in the resource registry's
// view list; a display refreshes its views each frame, and a view's refresh
// makes it the device's current view and lets each present camera draw it.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/util/link.h"

class zov_cCamera;
class zov_cLinkNode;

enum { ZOV_VIEW_ENTRIES = 2, ZOV_VIEW_BLOCK_SIZE = 64 };

// The per-entry block: whether the drawing device lays the overlay (a
// full-view rectangle, or the backdrop texture) when it opens the entry's
// pass, and the overlay colour, alpha first.
struct zov_cViewPass {
  uint8_t m_Overlay;
  uint8_t m_Spare[3];
  float m_Colour[4];  // alpha, red, green, blue
  uint8_t m_Free[ZOV_VIEW_BLOCK_SIZE - 20];
};
static_assert(sizeof(zov_cViewPass) == ZOV_VIEW_BLOCK_SIZE, "a pass block is 64 bytes");

class zov_c2DView : public core_cLink {
 public:
  // Stores the values and computes the rectangle. ratio non-zero: the
  // rectangle is a fraction of the display's size; else pixels.
  zov_c2DView(void* owner, zov_cLinkNode* display, int value, float topX, float topY, float width, float height,
              int ratio);

  // With ratio: the display's size cut down to even numbers times the
  // requested fractions; else the requested values; each truncated. Each
  // camera present is told the size (and the aspect when it keeps it
  // itself). Marks the view valid and changed.
  void Compute(int ratio);
  // Entry n (0 or 1) becomes the camera, which is fitted to the view.
  void SetEntry(zov_cCamera* camera, int n);
  zov_cCamera* GetEntry(int n) const { return n >= 0 && n < ZOV_VIEW_ENTRIES ? m_Entries[n] : nullptr; }
  // The last entry that holds a camera; -1 when none does.
  int GetLastEntry() const;
  // Makes the view the device's current view and runs its entries: the
  // display's refresh of the view.
  void Refresh();
  // The current entry 0, then 1; each present camera draws the view.
  void RunEntries();

  int32_t GetX() const { return m_X; }
  int32_t GetY() const { return m_Y; }
  int32_t GetWidth() const { return m_W; }
  int32_t GetHeight() const { return m_H; }
  bool IsValid() const { return m_Valid != 0; }
  void Invalidate() { m_Valid = 0; }
  bool IsChanged() const { return m_Changed != 0; }
  void ClearChanged() { m_Changed = 0; }
  void SetClear(uint8_t flag, int32_t value) {
    m_Clear = flag;
    m_ClearValue = value;
  }
  uint8_t GetClear() const { return m_Clear; }
  void SetClearColor(float r, float g, float b) {
    m_ClearColor[0] = r;
    m_ClearColor[1] = g;
    m_ClearColor[2] = b;
  }
  const float* GetClearColor() const { return m_ClearColor; }
  // Flag byte n (0 or 1): non-zero switches render flag 8 on while entry
  // n's camera draws.
  void SetFlag(int n, uint8_t value) {
    if (n >= 0 && n < ZOV_VIEW_ENTRIES) m_Flags[n] = value;
  }
  uint8_t GetFlag(int n) const { return n >= 0 && n < ZOV_VIEW_ENTRIES ? m_Flags[n] : 0; }
  int32_t GetCurrentEntry() const { return m_Current; }
  uint8_t GetCurrentFlag() const { return m_Flags[m_Current]; }
  zov_cViewPass* GetPass(int n) { return n >= 0 && n < ZOV_VIEW_ENTRIES ? &m_Pass[n] : nullptr; }
  zov_cViewPass* GetCurrentPass() { return &m_Pass[m_Current]; }
  // Overlay of entry n's pass: on or off, its colour alpha first.
  void SetOverlay(int n, uint8_t on, float a, float r, float g, float b);
  zov_cLinkNode* GetDisplay() const { return m_Display; }
  float GetRequested(int i) const { return m_Requested[i]; }
  void* GetOwner() const { return m_Owner; }
  int32_t GetValue() const { return m_Value; }
  uint32_t GetWord() const { return m_Word; }

 private:
  void* m_Owner;
  uint32_t m_Word;
  zov_cLinkNode* m_Display;
  int32_t m_Value;
  uint8_t m_Flags[ZOV_VIEW_ENTRIES];
  zov_cViewPass m_Pass[ZOV_VIEW_ENTRIES];
  float m_Requested[4];  // TopX, TopY, Width, Height
  int32_t m_X, m_Y, m_W, m_H;
  int32_t m_FirstW, m_FirstH;
  uint8_t m_Valid;
  uint8_t m_Changed;  // the drawing device sets the viewport again
  uint8_t m_Clear;
  int32_t m_ClearValue;
  float m_ClearColor[3];
  int32_t m_Current;
  zov_cCamera* m_Entries[ZOV_VIEW_ENTRIES];
};
