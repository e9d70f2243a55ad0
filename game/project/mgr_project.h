// MgrProject: the game's top task, a mode manager under the root "Root". It
// loads the eight sound effects, empties the service texts, creates the
// shared on-screen keyboard, starts the first screen, applies the sound
// setting every frame and carries out every screen switch with a fade to
// white and back (sound output off while the screens change):
//   step 1: music fade-out, fade to white over 30 frames;
//   step 2 (white): the old screen destroyed, the new one created hidden;
//   step 3: fade back over 30 frames, the new screen shown and given input.
// Each step waits for the previous fade to settle (3 frames after it ends).
// Main thread only.
#pragma once
#include "scene/task/mode_mgr.h"

class MgrProject : public zov_cModeMgr {
 public:
  MgrProject(zov_cCreator* creator, const char* name, const core_cParam* params);
  ~MgrProject() override;

  int Update() override;
  bool Create(int restart) override;
  // 7 with key bit 0x4000: the pause toggle; 103: consumed; the rest to the
  // mode manager.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;

  bool IsPaused() const { return m_Paused != 0; }

 private:
  void AdvanceSwitch();
  uint32_t m_Paused;
  uint8_t m_MusicStopped;  // the platform asked for the music to stop
};

enum { VivarPauseKeyBit = 0x4000, VivarSwitchFadeFrames = 30, VivarMusicFadeFrames = 20 };

// The first screen the top task starts.
extern const char kVivarFirstScreen[];
