/*
 * Shows the new level and records in the context that it was announced. Create reads the level
 * from the "Promu" parameter, builds text and picture from menus_PromoContent, then marks and
 * saves the context. Update follows the window's orientation and handles Escape, OnButton handles
 * Ok, and both retry a failed save before going to the main menu.
 */
#include "menus/screens/menu_promo.h"

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "menus/promo/promo_level.h"
#include "menus/screens/screen_kit.h"
#include "scene/device/fade_words.h"
#include "scene/text/text_item.h"

// Set by the first Escape and cleared by Create, so further releases of the key while the screen
// is leaving do not ask for the switch again.
uint8_t g_PromoLeaving = 0;

MenuPromo::MenuPromo(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params),
      m_Logo(nullptr), m_Title(nullptr), m_LevelText(nullptr), m_LevelItem(nullptr), m_Ok(nullptr), m_ShownLevel(0) {}

bool MenuPromo::Create(int restart) {
  g_FadeEnabled = 1;
  MenuBase::Create(restart);
  menus_SetMainViewFlag(0);
  // Without the parameter the level is 0. This value chooses the words and the picture; the mark
  // below uses the context's own level.
  m_ShownLevel = GetParams().GetInt("Promu", 0);
  m_Logo = menus_MakeBackdrop(this);
  m_Title = menus_MakeFiraText(this, "Titre", VivarPromoCreateTitle.x, VivarPromoCreateTitle.y, 2.2f, 2, 2, "TR137");
  m_LevelText =
      menus_MakeFiraText(this, "Text1", VivarScreenCentreX, VivarPromoCreateLevelTextY, 2.2f, 2, 2, nullptr);
  MenuPromoContent content = menus_PromoContent(m_ShownLevel);
  if (m_LevelText) {
    char text[512];
    menus_PromoText(content, &menus_Dico, text, sizeof text);
    m_LevelText->Layout(text, true);
  }
  // A level without a word (5 and beyond) has no picture.
  if (content.known)
    m_LevelItem = menus_MakeSprite(this, content.word, content.word, VivarScreenCentreX, VivarPromoPictureY, 4.0f, 4.0f, true);
  m_Ok = menus_MakeTextButton(this, "VivarGameButton", "Ok", "TR017", VivarScreenCentreX, VivarPromoCreateOkY);
  // Must come before the save, or the store would keep the old mark. With level 3 and levelShown
  // 2, the saved context holds 3 and 3.
  g_VivarContext.levelShown = g_VivarContext.level;
  m_Save.Save(this, kSaveNoticePlace);
  g_PromoLeaving = 0;
  return true;
}

int MenuPromo::Update() {
  g_VivarChat.Poll();
  if (menus_KeyReleased(MenuKeyEscapeCode) && !g_PromoLeaving) {
    g_PromoLeaving = 1;
    m_Save.RetryIfFailed();
    menus_GoTo(this, "MenuPrincipal");
  }
  m_Save.Place(kSaveNoticePlace);
  // Chosen again each frame, so turning the window moves the items without rebuilding the screen.
  const VivarPromoPlaces& at = VivarPromoPlacesOf[menus_Landscape() ? 1 : 0];
  if (m_Title) gui_SetItemPosition(m_Title, at.title.x, at.title.y);
  if (m_LevelText) gui_SetItemPosition(m_LevelText, at.levelText.x, at.levelText.y);
  if (m_Ok) gui_SetItemPosition(m_Ok, VivarScreenCentreX, at.okY);
  return MenuBase::Update();
}

int MenuPromo::OnButton(zov_cTask* button) {
  if (button && button == m_Ok) {
    m_Save.RetryIfFailed();
    menus_GoTo(this, "MenuPrincipal");
  }
  return 1;
}

void MenuPromo::Stop() {
  menus_Release(this, &m_Logo);
  menus_ReleaseAs(this, &m_Title);
  menus_ReleaseAs(this, &m_LevelText);
  menus_Release(this, &m_LevelItem);
  menus_Release(this, &m_Ok);
  m_Save.Release(this);
  MenuBase::Stop();
}
