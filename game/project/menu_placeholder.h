// Stand-in for the connect screen "MenuConnect", until the start screens are built.
// The least first screen: a menu base that says on screen (and once on
// standard output) that it stands in for the connect screen.
#pragma once
#include "game/project/menu_base.h"

class MenuConnectStandIn : public MenuBase {
 public:
  MenuConnectStandIn(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  void Stop() override;

 private:
  zov_cTask* m_Text;
};

extern const char kVivarPlaceholderText[];
