// "MenuPromo": congratulates the player on a new level ("Promu"), marks
// it as announced and saves the context; Ok or Escape to the main menu. A
// save that fails is shown, and the way out tries it again. Main thread
// only.
#pragma once
#include "game/project/menu_base.h"
#include "menus/common/save_notice.h"

class zov_c2DText;

extern uint8_t g_PromoLeaving;

class MenuPromo : public MenuBase {
 public:
  MenuPromo(zov_cCreator* creator, const char* name, const core_cParam* params);
  int Update() override;
  bool Create(int restart) override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

 private:
  zov_cTask* m_Logo;
  zov_c2DText* m_Title;
  zov_c2DText* m_LevelText;
  zov_cTask* m_LevelItem;
  zov_cTask* m_Ok;
  int32_t m_ShownLevel;
  MenuSaveNotice m_Save;

 public:
  // Under the level's picture, above "Ok".
  static constexpr MenuNoticePlace kSaveNoticePlace = {2950.0f, 2700.0f};
  const MenuSaveNotice& SaveNotice() const { return m_Save; }
};
