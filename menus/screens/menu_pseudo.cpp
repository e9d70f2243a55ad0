#include "menus/screens/menu_pseudo.h"

#include <cstdio>
#include <cstring>

#include "core/files/save_store.h"
#include "core/framework/system_info.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "menus/pseudo/nickname_exchange.h"
#include "menus/screens/screen_kit.h"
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
  menus_NickOpen(&m_Edit, g_VivarContext.nickname);
  MenuBase::Create(restart);
  menus_SetMainViewFlag(0);
  m_Logo = menus_MakeBackdrop(this);
  m_Title = menus_MakeFiraText(this, "Titre", VivarNickCreateTitle.x, VivarNickCreateTitle.y, 4.0f, 2, 2, "TR004");
  m_NameText = menus_MakeFiraText(this, "Text1", VivarScreenCentreX, VivarNickCreateNameY, 4.0f, 2, 2, nullptr);
  if (m_NameText) m_NameText->Layout(m_Edit.text, false);
  if (g_GameKeyboard) {
    gui_SetItemActive(g_GameKeyboard, 1);
    gui_SetItemPosition(g_GameKeyboard, VivarScreenPlacesFor(menus_Landscape()).keyboardX, VivarNickKeyboardY);
  }
  m_Edit.validated = false;
  m_SaveFailedShown = false;
  if (vivar_TakeUnreadableNotice()) ShowNotice(kUnreadableKey);
  return true;
}

namespace {
// The notice's text zone, in the font's units.
const uint16_t kNoticeZoneWidth = 4000, kNoticeZoneHeight = 1000;
}  // namespace

// A smaller text between the title and the nickname.
void MenuPseudo::ShowNotice(const char* key) {
  if (!m_Notice) {
    const float y = VivarNickNoticeY[menus_Landscape() ? 1 : 0];
    m_Notice = menus_MakeFiraText(this, "Notice", VivarScreenCentreX, y, 1.8f, 2, 2, nullptr);
    // Room for both lines of a notice.
    if (m_Notice) m_Notice->SetZoneSize(kNoticeZoneWidth, kNoticeZoneHeight);
    menus_ShowText(m_Notice, key);
  } else {
    menus_ShowText(m_Notice, key);
  }
}

void MenuPseudo::Confirm() {
  menus_Bip();
  std::snprintf(g_VivarContext.nickname, sizeof g_VivarContext.nickname, "%.14s", m_Edit.text);
  // The store first: the service learns only a nickname the store holds.
  const bool saved = vivar_SaveContext() == VR_MEMCARD_OK;
  if (!saved && !m_SaveFailedShown) {
    m_SaveFailedShown = true;
    m_Edit.validated = false;  // Enter again tries again
    ShowNotice(kSaveFailedKey);
    return;
  }
  if (saved) TellService();
  menus_GoTo(this, "MenuPrincipal");
}

void MenuPseudo::TellService() {
  MenuNameInput in{};
  std::snprintf(in.host, sizeof in.host, "%s", vivar_NetServiceHost());
  std::snprintf(in.playerId, sizeof in.playerId, "%s", g_VivarContext.playerId);
  std::snprintf(in.nickname, sizeof in.nickname, "%s", m_Edit.text);
  std::snprintf(in.today, sizeof in.today, "%s", g_Today);
  vrSystemInfo info{};
  vrGetSystemInfo(&info);
  std::snprintf(in.adapterAddress, sizeof in.adapterAddress, "%.17s", info.macAddress);
  if (!menus_NameWorkerStart(in) && g_NetEnabled) {
    // No thread: the same exchange here; "clicked" stays as it is.
    MenuNameResult r{};
    menus_RunNameExchange(in, &r);
    if (r.haveLevel) g_VivarContext.level = g_VivarContext.levelShown = r.level;
  }
}

int MenuPseudo::Update() {
  g_VivarChat.Poll();
  if (menus_Landscape()) {
    if (m_Title) gui_SetItemPosition(m_Title, VivarNickLandscapeTitle.x, VivarNickLandscapeTitle.y);
    if (m_NameText) gui_SetItemPosition(m_NameText, VivarScreenCentreX, VivarNickLandscapeNameY);
  }
  uint16_t typed[32];
  int count = vrKeyGetTyped(typed, 32);
  MenuNickFrame frame{menus_KeyReleased(MenuKeyEnter) || menus_KeyReleased(MenuKeyPadEnter),
                      menus_KeyReleased(MenuKeyDelete) || menus_KeyReleased(MenuKeyBackspace), typed, count};
  bool bip = false;
  MenuNickStep step = menus_NickFrame(&m_Edit, frame, &bip);
  if (step == MenuNickConfirmed) {
    Confirm();
  } else {
    if (bip) menus_Bip();
    if (step != MenuNickNothing && m_NameText) m_NameText->Layout(m_Edit.text, false);
  }
  return MenuBase::Update();
}

void MenuPseudo::Stop() {
  menus_Release(this, &m_Logo);
  menus_ReleaseAs(this, &m_Title);
  menus_ReleaseAs(this, &m_NameText);
  menus_ReleaseAs(this, &m_Notice);
  MenuBase::Stop();
}
