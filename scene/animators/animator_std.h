// "2DAnimatorStd": plays the named animations of an ".ani" file (ani_file.h)
// on a frame-set sprite. Parameters:
//   "Ani"      the file's name without ".ani" (default "Anim"; written back
//              with the extension)
//   "ExtFS"    non-zero: the sprite is given from outside, none is made
//   "Play"     the animation started at creation (default none)
// Without ExtFS the sprite is made on the current scene with "FrameSet" set
// to the file's frame-set name followed by ".tex". A file that fails its
// checks is refused whole: the animator then has no animations.
// A frame is shown only when the animation has frames and its entry is not
// negative; otherwise the step shows nothing.
#pragma once
#include "scene/animators/ani_file.h"
#include "scene/animators/animator.h"

class zov_cFileData;
class zov_cFrameSetEx;

class zov_c2DAnimatorStd : public zov_c2DAnimator {
 public:
  zov_c2DAnimatorStd(zov_cCreator* creator, const char* name, const core_cParam* params);
  ~zov_c2DAnimatorStd() override;

  bool Create(int restart) override;
  // Forgets the sprite, releases the file, clears "ExtFS"; the common stop.
  void Stop() override;
  // speed = frames per second / 60, time 0, last frame -1, play once from
  // the record, playing.
  bool SetAnimation(const char* name) override;
  void Step() override;
  void RandomFrame() override;

  const zov_cAniTable& GetTable() const { return m_Table; }
  const zov_AniRecord& GetRecord() const { return m_Record; }
  const core_cString& GetFileName() const { return m_FileName; }
  // The sprite driven (null with "ExtFS" or when none could be made).
  zov_cFrameSetEx* GetFrameSet() const;
  bool IsExtFS() const { return m_ExtFS != 0; }

 protected:
  void Reload() override;

 private:
  // Reads the file named by "Ani" and makes the sprite (the loading's steps
  // 2 and 3).
  void Load();
  void ReleaseFile();

  zov_cFileData* m_File;
  zov_cAniTable m_Table;
  zov_AniRecord m_Record;
  int32_t m_Share;
  uint8_t m_ExtFS;
  core_cString m_FileName;
};
