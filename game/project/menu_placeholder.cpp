// Stand-in for the connect screen "MenuConnect", until the start screens are built.
#include "game/project/menu_placeholder.h"

#include <cstdio>

#include "game/project/item_access.h"
#include "scene/text/text_item.h"

const char kVivarPlaceholderText[] = "MenuConnect: placeholder screen";

MenuConnectStandIn::MenuConnectStandIn(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), m_Text(nullptr) {}

bool MenuConnectStandIn::Create(int restart) {
  // The base goes first: it moves the node to minus the centre point, on which the text's place
  // below relies.
  MenuBase::Create(restart);
  std::printf("\n%s\n", kVivarPlaceholderText);
  std::fflush(stdout);
  core_cParam params;
  params.SetField("Fnt", "fira");
  m_Text = CreateChild("PartText", "2DText", 1, &params, 1, 0);
  // When no text item comes back, the cast gives null, the styling is skipped and the screen still
  // opens.
  if (auto* text = dynamic_cast<zov_c2DText*>(m_Text)) {
    text->SetJustify(2, 2);
    text->SetInterChar(6);
    text->SetZoneSize(3000, 400);
    text->SetText(kVivarPlaceholderText, false);
    gui_SetItemScale(text, 2.0f, 2.0f);
    // This is half of the 3072 x 4096 virtual screen, so the text stands at the window's centre.
    gui_SetItemPosition(text, 1536.0f, 2048.0f);
  }
  return true;
}

void MenuConnectStandIn::Stop() {
  zov_cTask* text = m_Text;
  m_Text = nullptr;
  // The text goes before the base's Stop, which removes the background and stops the task.
  gui_DestroyChildItem(this, text);
  MenuBase::Stop();
}
