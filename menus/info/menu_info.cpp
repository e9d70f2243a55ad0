/*
 * Builds the five information screens and answers their buttons. Each Create passes its items
 * through Keep, which records them so that MenuInfoBase::Stop can destroy them later. OnButton
 * compares the pressed task with the stored pointers and then switches screen, opens a link or
 * ends the program. What a press on the version screen means is decided in info_rules, and the
 * links come from info_links. Long texts are created empty and filled by Zone once their size is
 * set.
 */
#include "menus/info/menu_info.h"

#include <cstdio>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "menus/common/platform_icons.h"
#include "menus/common/screen_items.h"
#include "menus/info/info_links.h"
#include "menus/info/info_rules.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"

zov_cCreatorOf<MenuVersion> g_MenuVersionCreator("MenuVersion");
zov_cCreatorOf<MenuScreen> g_MenuScreenCreator("MenuScreen");
zov_cCreatorOf<MenuIntro> g_MenuIntroCreator("MenuIntro");
zov_cCreatorOf<MenuFriends> g_MenuFriendsCreator("MenuFriends");
zov_cCreatorOf<MenuOthers> g_MenuOthersCreator("MenuOthers");

// Set by the first Escape, so that later frames neither open the link twice nor repeat the switch;
// MenuVersion::Create clears it.
uint8_t g_VersionLeaving = 0;
uint8_t g_ScreenLeaving = 0;

namespace {
// The key stands in when the dictionary returns null, so the result can go straight into a "%s".
const char* Dico(const char* key) {
  const char* text = core_DicoGetText(key);
  return text ? text : key;
}
// The zone, then the text laid out in it again: a text is laid out when it
// is set, and these hold line breaks ("\n") of their own.
void Zone(zov_cTask* item, int w, int h, const char* shown) {
  // The cast gives null for a null item as well as for another type, so an item that could not be
  // made is simply passed over.
  zov_c2DText* text = dynamic_cast<zov_c2DText*>(item);
  if (!text) return;
  // Both sizes are narrowed to 16 bits and must lie within 0 to 65535.
  text->SetZoneSize(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
  text->SetText(shown, true);
}
bool Landscape() { return g_VivarContext.landscape != 0; }
// The other games' icons (configuration: which games they show).
// The other games' icons, in the order of their lines in the text.
const char* const kOtherGames[5] = {"game_belote", "game_solitaire", "game_dames", "game_bataille", "game_rami"};
}  // namespace

void MenuInfoBase::CreateCommon(int restart) {
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_ClearViewFlag();
  // Only a first creation (restart 0) makes the logo, while the screens make their other items on
  // every Create.
  if (restart == 0) logo = Keep(menus_MakeLogo(this));
}

// Returns its argument so that it can wrap a creation call. Null is not recorded, and neither is
// an item beyond the sixteenth, which Stop would then not destroy. MenuFriends keeps the most:
// logo, button, text, two frames and five icons make 10.
zov_cTask* MenuInfoBase::Keep(zov_cTask* item) {
  if (item && m_ItemCount < 16) m_Items[m_ItemCount++] = item;
  return item;
}

void MenuInfoBase::Stop() {
  for (int i = 0; i < m_ItemCount; ++i) gui_DestroyChildItem(this, m_Items[i]);
  // With the count back at 0, a second Stop destroys nothing and the next Create fills the list
  // from its first slot.
  m_ItemCount = 0;
  MenuBase::Stop();
}

// Version.
bool MenuVersion::Create(int restart) {
  CreateCommon(restart);
  // Read once and kept, because the text, Escape and Ok all depend on it; an absent parameter
  // counts as 0, the newer version case.
  error = gui_GetItemParamInt(this, "Error", 0);
  okButton = Keep(menus_MakeMainButton(this, "Ok", "TR017", VivarScreenCentreX, VivarVersionOkY));
  gui_SetItemActive(okButton, 1);
  // Made without a text, because the text has to be laid out after the zone has its size.
  text = Keep(menus_MakeText(this, "Error", "fira", VivarScreenCentreX, VivarVersionTextY, 2.0f, nullptr));
  Zone(text, 1500, 2000, menus_VersionText(error));
  gui_SetItemNodeActive(text, 1);
  core_cParam params;
  params.SetField("Spr", "coupe");
  picture = Keep(CreateChild("image4", "2DItemEx", 1, &params, 1, 0));
  gui_SetItemPosition(picture, VivarScreenCentreX, VivarVersionPictureY);
  gui_SetItemScale(picture, 2.0f, 2.0f);
  gui_SetItemActive(picture, 0);
  g_VersionLeaving = 0;
  return true;
}

int MenuVersion::Update() {
  if (vrKeyReleased(GLFW_KEY_ESC) && !g_VersionLeaving) {
    g_VersionLeaving = 1;
    if (menus_VersionEscape(error) == MenuVersionOpenAndExit) {
      // The link comes before the exit, and its result is ignored: the program ends even if
      // nothing could be opened.
      menus_OpenInfoLink(MenuLinkWebSite);
      menus_EndProgram(0);
    } else {
      menus_SwitchTo(this, "MenuPrincipal");
    }
  }
  return MenuBase::Update();
}

int MenuVersion::OnButton(zov_cTask* button) {
  if (button && button == okButton) {
    // With error 0, Ok opens the link and the screen stays, so it can be pressed again; Escape in
    // the same case also ends the program.
    if (menus_VersionOk(error) == MenuVersionToMainMenu)
      menus_SwitchTo(this, "MenuPrincipal");
    else
      menus_OpenInfoLink(MenuLinkWebSite);
  }
  return 1;
}

// Orientation.
bool MenuScreen::Create(int restart) {
  CreateCommon(restart);
  // The button's text is chosen only here. A successful switch leaves for "MenuError", so the text
  // is not renewed in place.
  formatButton = Keep(menus_MakeMainButton(this, "Format", menus_FormatButtonText(g_VivarContext.landscape),
                                           VivarScreenCentreX, VivarOrientationFormatY));
  gui_SetItemActive(formatButton, 1);
  title = Keep(menus_MakeText(this, "Titre", "fira", VivarOrientationCreateTitle.x, VivarOrientationCreateTitle.y,
                              3.6f, Dico("TR121")));
  gui_SetItemActive(title, 1);
  quitButton =
      Keep(menus_MakeMainButton(this, "Quitter", "TR006", VivarScreenCentreX, VivarPortraitPlaces.columnFootY));
  g_ScreenLeaving = 0;
  return true;
}

int MenuScreen::Update() {
  if (vrKeyReleased(GLFW_KEY_ESC) && !g_ScreenLeaving) {
    g_ScreenLeaving = 1;
    menus_SwitchTo(this, "MenuPrincipal");
  }
  // Reduced to 0 or 1 because it indexes the two rows of title places.
  const int landscape = Landscape() ? 1 : 0;
  gui_SetItemPosition(title, VivarOrientationTitle[landscape].x, VivarOrientationTitle[landscape].y);
  gui_SetItemPosition(quitButton, VivarScreenCentreX, VivarScreenPlacesFor(landscape).columnFootY);
  // A save the table settings left untold is told here (the main menu
  // tries it again).
  saveNotice.TellUntold(this, kSaveNoticePlace);
  saveNotice.Place(kSaveNoticePlace);
  g_VivarChat.Poll();
  return MenuBase::Update();
}

int MenuScreen::OnButton(zov_cTask* button) {
  if (!button) return 1;
  if (button == quitButton) {
    menus_SwitchTo(this, "MenuPrincipal");
  } else if (button == formatButton) {
    // The new orientation is announced only once the store holds it.
    if (saveNotice.Told(this, kSaveNoticePlace, menus_ToggleOrientation(), kMenuSaveFailedPlainKey)) {
      // Reached only when Told accepts the save's result. Error 2 shows "TR140", and
      // menus_ErrorEndsProgram(2) is true, so leaving that message ends the program.
      core_cParam params;
      menu_ParamSetInt(params, "Error", MenuOrientationErrorCode);
      menus_SwitchTo(this, "MenuError", &params);
    }
  }
  return 1;
}

void MenuScreen::Stop() {
  // The notice is not in the list that Keep fills, so it needs its own release, done before the
  // base class takes the screen down.
  saveNotice.Release(this);
  MenuInfoBase::Stop();
}

// Introduction.
bool MenuIntro::Create(int restart) {
  // Repeats the steps of CreateCommon instead of calling it, because this screen has a backdrop of
  // its own in place of the common logo.
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_ClearViewFlag();
  if (restart == 0) {
    core_cParam params;
    params.SetField("Spr", "background");
    logo = Keep(CreateChild("Logo", "2DItemEx", 1, &params, 1, 0));
    gui_SetItemPosition(logo, VivarIntroBackdrop.x, VivarIntroBackdrop.y);
    gui_SetItemScale(logo, 2.0f, 2.0f);
  }
  error = gui_GetItemParamInt(this, "Error", 0);
  okButton = Keep(menus_MakeMainButton(this, "Ok", "TR017", VivarScreenCentreX, VivarIntroOkY));
  gui_SetItemActive(okButton, 1);
  text = Keep(menus_MakeText(this, "Error", "fira", VivarScreenCentreX, VivarIntroTextY, 1.0f, nullptr));
  // The introduction is read at this point, so menus_SetIntroText has to run before the screen is
  // created.
  Zone(text, VivarShortTextWidth, 1000, menus_IntroText());
  gui_SetItemActive(text, 1);
  menus_FlipY(text, true);
  return true;
}

int MenuIntro::OnButton(zov_cTask* button) {
  if (button && button == okButton) {
    // As on the version screen, the exit follows whether or not the link opened.
    menus_OpenInfoLink(MenuLinkWebSite);
    menus_EndProgram(0);
  }
  return 1;
}

// Other platforms.
bool MenuFriends::Create(int restart) {
  CreateCommon(restart);
  bool landscape = Landscape();
  const VivarInfoPagePlaces& at = VivarInfoPagePlacesOf[landscape ? 1 : 0];
  okButton = Keep(menus_MakeMainButton(this, "Ok", "TR165", VivarScreenCentreX, at.okY));
  gui_SetItemActive(okButton, 1);
  char joined[4096];
  // A text too long for the buffer is cut at its end, so "TR208" loses characters first.
  std::snprintf(joined, sizeof joined, "%s\n%s", Dico("TR190"), Dico("TR208"));
  text = Keep(menus_MakeText(this, "Friends", "fira", VivarScreenCentreX, at.friendsTextY,
                             landscape ? 1.2f : 2.0f, nullptr));
  Zone(text, 1200, 2000, joined);
  for (int i = 0; i < 2; ++i) {
    core_cParam params;
    params.SetField("Spr", "recycle");
    // Both frames carry the item name "top", so they are told apart by their place in frames and
    // not by name.
    frames[i] = Keep(CreateChild("top", "2DItemEx", 1, &params, 1, 0));
    gui_SetItemScale(frames[i], 2.0f, 2.0f);
  }
  for (int i = 0; i < 2; ++i) gui_SetItemPosition(frames[i], VivarScreenCentreX, at.frameY[i]);
  // Flipping on both axes amounts to a half turn, which lets one sprite serve for both frames.
  menus_FlipX(frames[1], true);
  menus_FlipY(frames[1], true);
  // The order of MenuPlatformIcons carries meaning: OnButton ties index 0 to the Android link, 1
  // to the iOS link and 2 to 4 to the web site.
  for (int i = 0; i < 5; ++i) {
    const MenuPlatformIcon& icon = MenuPlatformIcons[i];
    platformButtons[i] = Keep(menus_MakeSpriteButton(this, icon.item, icon.sprite, icon.x, VivarFriendsIconsY));
    gui_SetItemActive(platformButtons[i], 1);
  }
  return true;
}

int MenuFriends::Update() {
  g_VivarChat.Poll();
  return MenuBase::Update();
}

int MenuFriends::OnButton(zov_cTask* button) {
  // Without this check a null press would match a slot whose item was never made.
  if (!button) return 1;
  if (button == okButton) menus_SwitchTo(this, "MenuPrincipal");
  if (button == platformButtons[0]) menus_OpenInfoLink(MenuLinkAndroid);
  if (button == platformButtons[1]) menus_OpenInfoLink(MenuLinkIos);
  for (int i = 2; i < 5; ++i)
    if (button == platformButtons[i]) menus_OpenInfoLink(MenuLinkWebSite);
  return 1;
}

// Other games.
bool MenuOthers::Create(int restart) {
  CreateCommon(restart);
  bool landscape = Landscape();
  const VivarInfoPagePlaces& at = VivarInfoPagePlacesOf[landscape ? 1 : 0];
  okButton = Keep(menus_MakeMainButton(this, "Ok", "TR165", VivarScreenCentreX, at.okY));
  gui_SetItemActive(okButton, 1);
  char joined[8192];
  // The seven texts share one buffer, and when they are too long the closing "TR208" is cut first.
  std::snprintf(joined, sizeof joined, "%s\n\n%s\n\n%s\n\n%s\n\n%s\n\n%s\n\n\n%s", Dico("TR195"), Dico("TR196"),
                Dico("TR197"), Dico("TR198"), Dico("TR199"), Dico("TR200"), Dico("TR208"));
  text = Keep(menus_MakeText(this, "Others", "fira", VivarScreenCentreX, at.othersTextY,
                             landscape ? 1.0f : 1.2f, nullptr));
  // Landscape gets a wider zone to go with its smaller scale, 1.0 against 1.2 in portrait.
  if (landscape)
    Zone(text, 2200, 4000, joined);
  else
    Zone(text, 1800, 2000, joined);
  for (int i = 0; i < 5; ++i) {
    // One string is both item name and sprite name, so a new entry must name an existing sprite.
    // The icons stand at one to five row steps from x = 0.
    gameButtons[i] = Keep(menus_MakeSpriteButton(this, kOtherGames[i], kOtherGames[i],
                                                       VivarRowStep * static_cast<float>(i + 1), VivarOthersGamesY));
    gui_SetItemActive(gameButtons[i], 1);
  }
  return true;
}

int MenuOthers::Update() {
  g_VivarChat.Poll();
  return MenuBase::Update();
}

int MenuOthers::OnButton(zov_cTask* button) {
  if (!button) return 1;
  if (button == okButton) menus_SwitchTo(this, "MenuPrincipal");
  // Every game icon opens the same link, so the order of kOtherGames affects only the display.
  for (zov_cTask* game : gameButtons)
    if (button == game) menus_OpenInfoLink(MenuLinkWebSite);
  return 1;
}
