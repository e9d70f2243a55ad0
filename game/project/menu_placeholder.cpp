// Stand-in for the connect screen "MenuConnect", until the start screens are built.
#include "game/project/menu_placeholder.h"

#include <cstdio>

#include "game/project/item_access.h"

const char kVivarPlaceholderText[] = "MenuConnect: placeholder screen";

MenuConnect::MenuConnect(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), m_Text(nullptr) {}

bool MenuConnect::Create(int restart) {
  MenuBase::Create(restart);
  std::printf("\n%s\n", kVivarPlaceholderText);
  std::fflush(stdout);
  core_cParam params;
  params.SetField("Fnt", "fira");
  params.SetField("Text", kVivarPlaceholderText);
  // Shown once text items exist; until then the screen is the bare view.
  m_Text = CreateChild("PartText", "2DText", 1, &params, 1, 0);
  if (m_Text) gui_SetItemPosition(m_Text, 1536.0f, 2048.0f);
  return true;
}

void MenuConnect::Stop() {
  if (m_Text) {
    zov_cTask* text = m_Text;
    m_Text = nullptr;
    text->Destroy();
  }
  MenuBase::Stop();
}
