/*
 * Shows the choice of game length and turns a press into a switch to the lobby carrying the chosen
 * number. Create builds the items, Update moves the buttons to the places of the current
 * orientation on each frame, and OnButton recognises a press by comparing task pointers. The
 * choice table, lengthButtons and the place table share one index, so they must stay in the same
 * order.
 */
#include "menus/creation/menu_creation.h"

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/menu_places.h"
#include "game/screen/table_backdrops.h"
#include "game/project/item_access.h"
#include "game/project/vivar_project.h"
#include "menus/connect/service_rejoin.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"
#include "scene/task/task_messages.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"

zov_cCreatorOf<MenuCreation> g_MenuCreationCreator("MenuCreation");

// Row i supplies button i with its item name, text and "Create" value, and takes height i on the
// screen; moving a row moves its button.
const MenuCreationChoice kMenuCreationChoices[4] = {
    {"Manche10", "TR044", 1},
    {"Manche4", "TR045", 2},
    {"Points500", "TR046", 3},
    {"Points1000", "TR047", 4},
};

// Set by the first Escape so that later frames do not ask for the switch again; Create clears it
// for the next visit.
uint8_t g_CreationLeaving = 0;

MenuCreation::MenuCreation(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), logo(nullptr), lengthButtons{}, quitButton(nullptr) {}

bool MenuCreation::Create(int restart) {
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  // The book and its view are both checked, since either may be null.
  if (g_ViewPortBook && g_ViewPortBook->GetView()) g_ViewPortBook->GetView()->SetFlag(0, 0);
  core_cParam params;
  params.SetField("Spr", VivarBackdropOf(g_VivarContext.backdrop).sprite);
  logo = CreateChild("Logo", "2DItemEx", 1, &params, 1, 0);
  gui_SetItemPosition(logo, VivarScreenCentreX, VivarScreenCentreY);
  gui_SetItemScale(logo, 4.0f, 4.0f);
  for (int i = 0; i < 4; ++i) {
    core_cParam button;
    button.SetField("Text", kMenuCreationChoices[i].text);
    lengthButtons[i] = CreateChild(kMenuCreationChoices[i].item, "VivarMainButton", 1, &button, 1, 0);
    // Row 0 is used here whatever the orientation; Update picks the right row from its first frame
    // on.
    gui_SetItemPosition(lengthButtons[i], VivarScreenCentreX, VivarCreationButtonY[0][i]);
    gui_SetItemNodeActive(lengthButtons[i], 1);
  }
  core_cParam quit;
  quit.SetField("Text", "TR006");
  quitButton = CreateChild("Quitter", "VivarMainButton", 1, &quit, 1, 0);
  gui_SetItemPosition(quitButton, VivarScreenCentreX, VivarCreationButtonY[0][4]);
  g_CreationLeaving = 0;
  // A service lost earlier is asked again while the length is chosen; the
  // lobby takes the answer.
  menus_RejoinStart();
  return true;
}

// The callers pass params that are their own locals, which end when the calling method returns.
void MenuCreation::SwitchTo(const char* screen, const core_cParam* params) {
  SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf(screen), zov_WordOf(params), 0);
}

int MenuCreation::Update() {
  g_VivarChat.Poll();
  if (vrKeyReleased(GLFW_KEY_ESC) && !g_CreationLeaving) {
    g_CreationLeaving = 1;
    core_cParam none;
    SwitchTo("MenuPrincipal", &none);
  }
  const float* y = VivarCreationButtonY[g_VivarContext.landscape ? 1 : 0];
  for (int i = 0; i < 4; ++i) gui_SetItemPosition(lengthButtons[i], VivarScreenCentreX, y[i]);
  gui_SetItemPosition(quitButton, VivarScreenCentreX, y[4]);
  return MenuBase::Update();
}

int MenuCreation::OnButton(zov_cTask* button) {
  for (int i = 0; i < 4; ++i) {
    // The null check matters because a slot of lengthButtons can itself be null and would
    // otherwise match.
    if (!button || button != lengthButtons[i]) continue;
    core_cParam params;
    // The third button (i = 2, "Points500") sends 3.
    menu_ParamSetInt(params, "Create", kMenuCreationChoices[i].create);
    SwitchTo("MenuLobby", &params);
    return 1;
  }
  if (button && button == quitButton) {
    core_cParam none;
    SwitchTo("MenuPrincipal", &none);
  }
  return 1;
}

void MenuCreation::Stop() {
  zov_cTask** items[6] = {&logo, &lengthButtons[0], &lengthButtons[1], &lengthButtons[2], &lengthButtons[3],
                          &quitButton};
  // The tree destroys a screen's children before its Stop: only items
  // still among the children are destroyed here.
  for (zov_cTask** item : items) {
    // The member is cleared whether or not the item is found, so no old pointer stays behind after
    // Stop.
    zov_cTask* task = *item;
    *item = nullptr;
    // Only addresses are compared, so a task the tree already destroyed is never dereferenced.
    for (zov_cTask* child = GetFirstChild(); task && child; child = child->GetNextSibling())
      if (child == task) {
        task->Destroy();
        // The walk must end here: child is the task just destroyed, and its sibling link can no
        // longer be followed.
        break;
      }
  }
  MenuBase::Stop();
}
