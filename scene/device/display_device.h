// Display devices: one output surface each (here the program's one window)
// with the list of views drawn into it. The drawing device makes the main
// display when it starts; opening it opens the main window, sets its title
// and starts the frame timer. Each frame the drawing device refreshes every
// display, and a display refreshes each of its views in list order. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/util/link.h"

class zov_c2DView;

// The title of the main window.
#define ZOV_WINDOW_TITLE "Pellucon 2.9.9.6"

class zov_cLinkNode : public core_cLink {
 public:
  zov_cLinkNode();
  zov_cLinkNode(const zov_cLinkNode&) = delete;
  zov_cLinkNode& operator=(const zov_cLinkNode&) = delete;

  // Virtual operations, in slot order.
  ~zov_cLinkNode() override;                   // 0: its views destroyed
  virtual void RefreshViews();                 // 1: each view's refresh, in list order
  virtual void DestroyViews();                 // 2: the registry destroys each view; the list is emptied
  virtual zov_cLinkNode* GetNext() { return static_cast<zov_cLinkNode*>(m_Next); }  // 3
  virtual core_cListNode* GetFirstView() { return m_Views; }                          // 4
  virtual int32_t GetColourBits() { return m_ColourBits; }                             // 5

  // A view made by the registry with these values on this display, linked
  // at the end of the view list; null when memory or list nodes run out.
  zov_c2DView* AddView(void* owner, int value, float topX, float topY, float width, float height, int ratio);
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  void SetSize(int32_t width, int32_t height) {
    m_Width = width;
    m_Height = height;
  }
  int32_t GetActive() const { return m_Active; }

 protected:
  core_cListNode* m_Views;
  int32_t m_Width, m_Height;
  int32_t m_ColourBits;
  int32_t m_Active;
  void* m_Pointer;
};

class zov_cDisplayDevice : public zov_cLinkNode {
 public:
  zov_cDisplayDevice();

  // Virtual operations after the destructor, in slot order.
  virtual void Refresh() { Update(1); }                  // 1
  virtual void Close() { DestroyViews(); }               // 2
  // 3-5 are zov_cLinkNode's GetNext, GetFirstView, GetColourBits.
  // 6: the views refreshed, then, with flag set, Present with the drawing
  // device's display-refresh flag.
  virtual void Update(int flag);
  virtual void Present(int flag) = 0;                    // 7
  virtual void Spare8(uintptr_t, uintptr_t) {}           // 8
  virtual void Spare9(uintptr_t) {}                      // 9
  virtual bool HasFlags(uint32_t mask) { return (m_FlagWord & mask) != 0; }  // 10
  virtual uint8_t GetUserByte() { return m_UserByte; }   // 11
  virtual void SetUserByte(uint8_t value) { m_UserByte = value; }  // 12
  virtual void SetFlags(uint32_t flags) { m_FlagWord = flags; }   // 13
  virtual uint32_t SetUserWord(uint32_t word) { return m_UserWord = word; }  // 14
  virtual int32_t GetWidthSlot() { return m_Width; }     // 15
  virtual void Spare16(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {}
  virtual void Spare17(uintptr_t, uintptr_t, uintptr_t) {}
  virtual void Spare18(uintptr_t, uintptr_t) {}
  virtual void Spare19(uintptr_t, uintptr_t) {}

  int32_t GetOriginX() const { return m_OriginX; }
  int32_t GetOriginY() const { return m_OriginY; }
  bool IsFullscreen() const { return m_Fullscreen != 0; }

 protected:
  int32_t m_OriginX, m_OriginY;
  uint32_t m_UserWord;
  uint8_t m_UserByte;
  uint32_t m_FlagWord;
  uint8_t m_Bytes[2];
  uint8_t m_Fullscreen;
};

class zov_cWindowDisplay : public zov_cDisplayDevice {
 public:
  // 2: the window stays: only the active word is cleared.
  void Close() override { m_Active = 0; }
  // Opens the main window over (right - left) x (bottom - top), then reads
  // the renderer's viewport into the origin and size, keeps the fullscreen
  // flag and sets the colour bits to 32. Always true: a failed screen
  // set-up is the renderer's to report.
  bool Open(uint32_t word, int32_t left, int32_t top, int32_t right, int32_t bottom, int fullscreen);
};

// The display the 2D drawing device makes: the window display that presents
// nothing itself (the frame timer swaps the buffers).
class zov_c2DDisplay : public zov_cWindowDisplay {
 public:
  void Present(int) override {}
};

// Opens the main window: the screen at (width, height) with 24 colour bits,
// the title ZOV_WINDOW_TITLE and the frame timer over the display mode with
// the renderer's present callbacks. Always true.
bool OpenMainWindow(uint32_t word, int32_t width, int32_t height, int fullscreen);
