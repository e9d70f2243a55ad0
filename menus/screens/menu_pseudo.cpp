/*
 * Edits the nickname and passes it on once it is confirmed. Each frame Update collects the keys
 * into a MenuNickFrame, menus_NickFrame applies them to m_Edit, and the step it returns decides
 * between a new layout of the text and Confirm. Confirm writes the context and the store first,
 * and TellService then informs the service through a worker or, failing that, directly.
 */
#include "menus/screens/menu_pseudo.h"

#include <cstdio>
#include <cstring>

#include "core/framework/system_info.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "menus/pseudo/nickname_exchange.h"
#include "menus/pseudo/nickname_fit.h"
#include "menus/screens/screen_kit.h"
#include "menus/screens/test_report.h"
#include "platform/input/key_set.h"
#include "render/vadurov.h"
#include "scene/device/fade_words.h"
#include "scene/text/text_item.h"

MenuPseudo::MenuPseudo(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), m_Logo(nullptr), m_Title(nullptr), m_NameText(nullptr), m_Edit() {}

bool MenuPseudo::Create(int restart) {
  if (g_SharedTexture >= 0) vadurov_ReleaseTexture(g_SharedTexture);
  g_SharedTexture = -1;
  g_FadeEnabled = 1;
  // The edit starts from the nickname already in the context and has to be filled before the text
  // below is laid out from it.
  menus_NickOpen(&m_Edit, g_VivarContext.nickname);
  MenuBase::Create(restart);
  menus_SetMainViewFlag(0);
  m_Logo = menus_MakeBackdrop(this);
  m_Title = menus_MakeFiraText(this, "Titre", VivarNickCreateTitle.x, VivarNickCreateTitle.y, 4.0f, 2, 2, "TR004");
  m_NameText = menus_MakeFiraText(this, "Text1", VivarScreenCentreX, VivarNickCreateNameY, MenuNickNameScale, 2, 2,
                                  nullptr);
  if (m_NameText) m_NameText->Layout(m_Edit.text, false);
  FitName();
  if (g_GameKeyboard) {
    gui_SetItemActive(g_GameKeyboard, 1);
    gui_SetItemPosition(g_GameKeyboard, VivarScreenPlacesFor(menus_Landscape()).keyboardX, VivarNickKeyboardY);
  }
  m_Edit.validated = false;
  if (vivar_TakeUnreadableNotice()) m_Save.Show(this, kNoticePlace, kUnreadableKey);
  return true;
}

void MenuPseudo::Confirm() {
  menus_Bip();
  // Keeps at most 14 bytes, so a text of 16 plain letters is stored as its first 14.
  std::snprintf(g_VivarContext.nickname, sizeof g_VivarContext.nickname, "%.14s", m_Edit.text);
  // The store first: the service learns only a nickname the store holds.
  if (!m_Save.SaveOrStay(this, kNoticePlace, kSaveFailedKey)) {
    m_Edit.validated = false;  // Enter again tries again
    return;
  }
  // SaveOrStay can also let the screen go on after a repeated failure, so its true result does not
  // prove that the nickname was stored. Failed tells the two cases apart.
  if (!m_Save.Failed()) TellService();
  menus_GoTo(this, "MenuPrincipal");
}

// Copies all the exchange needs into one structure, so the input does not point into the edit or
// the context, which may change after the screen has left.
void MenuPseudo::TellService() {
  MenuNameInput in{};
  std::snprintf(in.host, sizeof in.host, "%s", vivar_NetServiceHost());
  std::snprintf(in.playerId, sizeof in.playerId, "%s", g_VivarContext.playerId);
  std::snprintf(in.nickname, sizeof in.nickname, "%s", m_Edit.text);
  std::snprintf(in.today, sizeof in.today, "%s", g_Today);
  vrSystemInfo info{};
  vrGetSystemInfo(&info);
  std::snprintf(in.adapterAddress, sizeof in.adapterAddress, "%.17s", info.macAddress);
  // The worker is tried first, whatever g_NetEnabled says. The fallback runs on the main thread,
  // so the screen waits until the exchange ends.
  if (!menus_NameWorkerStart(in) && g_NetEnabled) {
    // No thread: the same exchange here; "clicked" stays as it is.
    MenuNameResult r{};
    menus_RunNameExchange(in, &r);
    // Setting both values together leaves no difference between the level reached and the level
    // announced.
    if (r.haveLevel) g_VivarContext.level = g_VivarContext.levelShown = r.level;
  }
}

// Keeps the codes 33 to 126, so spaces and control codes are left out of the report. At most 32
// letters are taken, which leaves the last of the 33 bytes for the terminator.
void MenuPseudo::ReportKeys(const MenuNickFrame& frame) {
  if (!menus_TestReportOn() || (frame.typedCount == 0 && !frame.enterReleased)) return;
  char letters[33] = "";
  int n = 0;
  for (int i = 0; i < frame.typedCount && n < 32; ++i)
    if (frame.typed[i] > 32 && frame.typed[i] < 127) letters[n++] = static_cast<char>(frame.typed[i]);
  letters[n] = 0;
  menus_TestReport("nickname keys \"%s\"%s read %s", letters, frame.enterReleased ? " and Enter" : "",
                   menus_TestReportFading() ? "in the fade-in" : "on the screen shown");
}

int MenuPseudo::Update() {
  g_VivarChat.Poll();
  if (menus_Landscape()) {
    if (m_Title) gui_SetItemPosition(m_Title, VivarNickLandscapeTitle.x, VivarNickLandscapeTitle.y);
    if (m_NameText) gui_SetItemPosition(m_NameText, VivarScreenCentreX, VivarNickLandscapeNameY);
  }
  uint16_t typed[32];
  int count = vrKeyGetTyped(typed, 32);
  // The frame points at the local array above, so it is valid during this call and must not be
  // kept.
  MenuNickFrame frame{menus_KeyReleased(MenuKeyEnter) || menus_KeyReleased(MenuKeyPadEnter),
                      menus_KeyReleased(MenuKeyDelete) || menus_KeyReleased(MenuKeyBackspace), typed, count};
  ReportKeys(frame);
  bool bip = false;
  MenuNickStep step = menus_NickFrame(&m_Edit, frame, &bip);
  if (step == MenuNickConfirmed) {
    Confirm();
  } else {
    if (bip) menus_Bip();
    // A step that changed nothing skips the layout.
    if (step != MenuNickNothing && m_NameText) m_NameText->Layout(m_Edit.text, false);
  }
  // Run every frame, because the fitting scale depends on both the text's width and the window's
  // orientation, and either may have changed.
  FitName();
  return MenuBase::Update();
}

void MenuPseudo::FitName() {
  if (!m_NameText) return;
  const float scale = menus_NickNameFitScale(m_NameText->GetTextWidth(), menus_Landscape());
  gui_SetItemScale(m_NameText, scale, scale);
}

void MenuPseudo::Stop() {
  menus_Release(this, &m_Logo);
  menus_ReleaseAs(this, &m_Title);
  menus_ReleaseAs(this, &m_NameText);
  m_Save.Release(this);
  MenuBase::Stop();
}
