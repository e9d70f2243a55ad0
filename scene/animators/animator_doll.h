// "2DAnimatorEx": plays the poses of a jointed doll ("2DDoll", dolls/doll.h)
// at half a frame per update. Parameters: "Doll" (the doll's name, default
// "Anim"), the doll's own "Dol" and "Model", and "Play" (the animation
// started at creation, default none). A doll whose files are refused has
// no animations.
#pragma once
#include "scene/animators/animator.h"

class zov_c2DDoll;

class zov_c2DAnimatorEx : public zov_c2DAnimator {
 public:
  static constexpr float kSpeed = 0.5f;

  zov_c2DAnimatorEx(zov_cCreator* creator, const char* name, const core_cParam* params);

  // Stopped; with restart 0 the doll is made on the current scene and
  // loads its files; then "Play".
  bool Create(int restart) override;
  void Stop() override { zov_cTask::Stop(); }
  bool SetAnimation(const char* name) override;
  void Step() override;
  void RandomFrame() override;

  zov_c2DDoll* GetDoll() const;

 protected:
  void Reload() override;

 private:
  void Load();
};
