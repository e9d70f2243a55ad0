/*
 * Runs an illustrated manual as a single screen: Create makes all the items once, and later frames
 * only show, hide, move and scale them. Each Update reads Escape and then lays out the current
 * page through RulesPage or OnlinePage, by the manual chosen in Create. OnButton changes the page
 * number, opens a link or asks for the main menu, so a page turn becomes visible at the next
 * Update. Stop destroys the items before the base class stops.
 */
#include "menus/tutorial/menu_tutorial.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/common/platform_icons.h"
#include "menus/common/screen_items.h"
#include "menus/info/info_links.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/resources/dictionary.h"
#include "scene/primitives/movable_2d.h"

zov_cCreatorOf<MenuTutorial> g_MenuTutorialCreator("MenuTutorial");

namespace {
// Indexed by MenuTutorial::Picture, so the rows must keep that enum's order. The last three share
// the item name "image4"; the code tells them apart by their pointers, not by name.
const struct {
  const char* item;
  const char* sprite;
} kPictures[MenuTutorial::Pictures] = {{"image1", "contrat"}, {"image2", "chien"}, {"image3", "ingame"},
                                       {"image4", "coupe"},   {"image4", "lobby"}, {"image4", "poignee"}};
const int32_t kQuarterTurn = 1024;

// The pictures that hold words come in each dictionary language, named
// with its suffix ("contratGE"); the others serve every language.
std::string PictureInLanguage(const char* sprite) {
  const char* suffix = core_DicoLanguageSuffix(core_DicoGetLanguage());
  // Without a suffix the plain name is used. With "GE", "lobby" becomes "lobbyGE" while "chien"
  // stays as it is. A new picture that holds words must be added to this list.
  for (const char* worded : {"contrat", "lobby"})
    if (suffix && std::strcmp(sprite, worded) == 0) return std::string(sprite) + suffix;
  return sprite;
}

zov_cTask* MakePicture(MenuBase* screen, const char* item, const char* sprite, const char* frame) {
  core_cParam params;
  params.SetField("Spr", PictureInLanguage(sprite).c_str());
  if (frame) params.SetField("Frame", frame);
  return screen->CreateChild(item, "2DItemEx", 1, &params, 1, 0);
}

// A card shows its card through its part, drawn at twice its size; its own
// sprite only lends the hit box and is kept clear (else a second, smaller
// card showed over the first, and the part kept the ace of spades).
void SetFrame(zov_cTask* item, int frame) {
  // Cards are tested first and leave by their own return, so the plain sprite branch below never
  // sets a frame on a card itself.
  if (VivarCarte* card = dynamic_cast<VivarCarte*>(item)) {
    if (zov_c2DMovable* own = card->GetFrameSet()) own->SetAlpha(0.0f);
    if (zov_c2DItemEx* part = dynamic_cast<zov_c2DItemEx*>(card->GetPart())) part->SetFrame(frame);
    return;
  }
  if (zov_c2DItemEx* ex = dynamic_cast<zov_c2DItemEx*>(item)) ex->SetFrame(frame);
}
}  // namespace

MenuTutorial::MenuTutorial(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), logo(nullptr), pageText(nullptr), okButton(nullptr), pictures{},
      arrow(nullptr), cards{}, backButton(nullptr), nextButton(nullptr), homeButton(nullptr), storeIcons{},
      page(0), arrowState{0, 0}, leaving(0), manual(0) {}

bool MenuTutorial::Create(int restart) {
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_ClearViewFlag();
  // Read once, so the manual stays the same for as long as the screen runs. A missing "Page" reads
  // as 0, and any value other than MenuTutorialOnline selects the rules.
  manual = menus_TutorialManual(gui_GetItemParamInt(this, "Page", 0));
  logo = menus_MakeLogo(this);
  for (int i = 0; i < Pictures; ++i) {
    pictures[i] = MakePicture(this, kPictures[i].item, kPictures[i].sprite, nullptr);
    // Create takes its places from row 0, the portrait one. Landscape places come from row 1 and
    // are applied by the page methods on each frame.
    gui_SetItemPosition(pictures[i], VivarScreenCentreX, VivarTutorialPlacesOf[0].pictureY);
    gui_SetItemScale(pictures[i], 2.0f, 2.0f);
  }
  // RulesPage never touches Lobby and OnlinePage never touches Poignee, so hiding both here is
  // what keeps each picture out of the other manual.
  gui_SetItemNodeActive(pictures[Lobby], 0);
  gui_SetItemNodeActive(pictures[Poignee], 0);
  const VivarPlace& home = VivarTutorialPlacesOf[0].home;
  homeButton = menus_MakeSpriteButton(this, "HomeButton", "button_home", home.x, home.y);
  gui_SetItemActive(homeButton, 1);
  for (int i = 0; i < 3; ++i) {
    core_cParam params;
    params.SetField("Spr", "vivar");
    params.SetField("Frame", "0");
    cards[i] = CreateChild("cartes", "VivarCarte", 1, &params, 1, 0);
    menus_SetRotation(cards[i], kQuarterTurn);
    gui_SetItemNodeActive(cards[i], 0);
    gui_SetItemActiveByte(cards[i], 0);
    gui_SetItemPosition(cards[i], VivarTutorialCardX[i], VivarTutorialPlacesOf[0].pictureY);
  }
  okButton = menus_MakeMainButton(this, "Ok", "TR165", VivarScreenCentreX, VivarTutorialOkY);
  gui_SetItemNodeActive(okButton, 1);
  arrow = MakePicture(this, "Fleche", "fleche", "0");
  gui_SetItemNodeActive(arrow, 0);
  gui_SetItemScale(arrow, 1.0f, 1.0f);
  backButton = menus_MakeSpriteButton(this, "Back", "up", VivarTutorialBack.x, VivarTutorialBack.y);
  nextButton = menus_MakeSpriteButton(this, "Next", "up", VivarTutorialNext.x, VivarTutorialNext.y);
  // Both buttons use the same "up" sprite with the same rotation; the mirroring of backButton
  // afterwards is what makes the two differ.
  for (zov_cTask* b : {backButton, nextButton}) {
    gui_SetItemActive(b, 1);
    menus_SetRotation(b, kQuarterTurn);
  }
  menus_FlipX(backButton, true);
  pageText = menus_MakeText(this, "Tutorial", "fira", VivarScreenCentreX, VivarTutorialTextY, 2.0f, nullptr);
  gui_SetItemNodeActive(pageText, 1);
  menus_SetTextZone(pageText, 1280, 2000, -5);
  for (int i = 0; i < 5; ++i) {
    // The index carries meaning later: OnButton opens the Android link for 0, the iOS link for 1
    // and the web site for 2 to 4, so MenuPlatformIcons must keep that order.
    const MenuPlatformIcon& icon = MenuPlatformIcons[i];
    storeIcons[i] = menus_MakeSpriteButton(this, icon.item, icon.sprite, icon.x, VivarTutorialPlacesOf[0].storeIconsY);
    // RulesPage never touches the store icons, so this keeps them off in that manual; OnlinePage
    // turns them on for its page 0.
    gui_SetItemActive(storeIcons[i], 0);
  }
  leaving = 0;
  page = 0;
  arrowState = {0, 0};
  return true;
}

void MenuTutorial::Show(int picture, bool on) { gui_SetItemNodeActive(pictures[picture], on ? 1 : 0); }

// The flip is set on every call because page 6 mirrors the arrow and pages 1 and 5 need it
// unmirrored again.
void MenuTutorial::ShowArrow(float x, float y, bool flipped) {
  gui_SetItemNodeActive(arrow, 1);
  menus_FlipX(arrow, flipped);
  gui_SetItemPosition(arrow, x, y);
}

// The frame goes through the free function SetFrame, which passes it to the card's part. card is
// used as an index unchecked and must be 0 to 2.
void MenuTutorial::ShowCard(int card, int frame) {
  gui_SetItemNodeActive(cards[card], 1);
  SetFrame(cards[card], frame);
}

// Lays out the current rules page anew on each frame: orientation first, then the text, then what
// the page shows. Most cases set only what differs from a neighbouring page, so a picture or card
// stays as it was until some case changes it. Before changing a case, follow the arrival both by
// Next from the page before and by Back from the page after.
void MenuTutorial::RulesPage(bool landscape) {
  const VivarTutorialPlaces& at = VivarTutorialPlacesOf[landscape ? 1 : 0];
  // Portrait has no matching branch: the text, pictures and arrow keep the scales from Create
  // until a landscape frame changes them.
  if (landscape) {
    gui_SetItemScale(pageText, 1.6f, 1.6f);
    for (int p : {Contrat, Chien, Ingame, Coupe}) {
      gui_SetItemScale(pictures[p], 1.5f, 1.5f);
      gui_SetItemPosition(pictures[p], VivarScreenCentreX, at.pictureY);
    }
    gui_SetItemPosition(pictures[Poignee], VivarScreenCentreX, at.pictureY);
    gui_SetItemScale(arrow, 0.5f, 0.5f);
  }
  gui_SetItemPosition(homeButton, at.home.x, at.home.y);
  menus_SetText(pageText, menus_TutorialPageText(MenuTutorialRules, page));
  switch (page) {
    case 0:
      // Next on page 12 wraps round to this page, and page 12 shows all three cards, so they must
      // be hidden here.
      for (zov_cTask* c : cards) gui_SetItemNodeActive(c, 0);
      gui_SetItemPosition(backButton, VivarTutorialBack.x, VivarTutorialBack.y);
      gui_SetItemActive(backButton, 0);
      gui_SetItemPosition(nextButton, VivarTutorialNext.x, VivarTutorialNext.y);
      gui_SetItemActive(nextButton, 1);
      gui_SetItemActive(arrow, 0);
      gui_SetItemActive(okButton, 0);
      Show(Contrat, true);
      for (int p : {Chien, Ingame, Coupe, Poignee}) Show(p, false);
      break;
    case 1: {
      // Every later page is reached through page 1, so switching Back on here is enough; it lasts
      // until page 0 switches it off.
      gui_SetItemActive(backButton, 1);
      int32_t x, y;
      // The place is taken before the step advances, so the first frame after Create draws step 0.
      // Leaving the page does not reset arrowState, and the arrow goes on from the same step on
      // return.
      menus_TutorialArrowPlace(arrowState, landscape, &x, &y);
      ShowArrow(static_cast<float>(x), static_cast<float>(y), false);
      menus_TutorialArrowFrame(&arrowState);
      Show(Contrat, true);
      Show(Chien, false);
      break;
    }
    // Pages 2 and 4 differ only in their text. Page 3 between them touches no picture, so Chien
    // stays shown and the arrow hidden across all three, in either direction.
    case 2:
    case 4:
      gui_SetItemNodeActive(arrow, 0);
      Show(Contrat, false);
      Show(Chien, true);
      break;
    case 3: break;  // the text only; the pictures stay as the last page left them
    case 5:
      Show(Contrat, true);
      Show(Chien, false);
      Show(Ingame, false);
      ShowArrow(at.arrowPage5.x, at.arrowPage5.y, false);
      break;
    case 6:
      // Needed for Back from page 7, which shows this card.
      gui_SetItemNodeActive(cards[1], 0);
      for (int p : {Contrat, Chien, Ingame}) Show(p, false);
      Show(Poignee, true);
      ShowArrow(at.arrowPage6.x, at.arrowPage6.y, true);
      break;
    case 7:
      gui_SetItemNodeActive(cards[0], 0);
      gui_SetItemNodeActive(cards[2], 0);
      ShowCard(1, 65);
      for (int p : {Contrat, Chien, Ingame, Coupe, Poignee}) Show(p, false);
      gui_SetItemNodeActive(arrow, 0);
      break;
    case 8:
      gui_SetItemNodeActive(cards[1], 0);
      gui_SetItemNodeActive(arrow, 0);
      Show(Ingame, true);
      for (int p : {Contrat, Chien, Coupe}) Show(p, false);
      break;
    case 9:
    case 10:
      Show(Coupe, true);
      for (int p : {Contrat, Chien, Ingame}) Show(p, false);
      // Back from page 11 arrives with card 1 shown, so page 10 hides the cards. Page 9 needs no
      // such step, since its neighbours 8 and 10 both hide that card.
      if (page == 10)
        for (zov_cTask* c : cards) gui_SetItemNodeActive(c, 0);
      break;
    case 11:
      // Back from page 12 arrives with all three cards shown, and only card 1 belongs on this
      // page.
      gui_SetItemNodeActive(cards[0], 0);
      gui_SetItemNodeActive(cards[2], 0);
      ShowCard(1, 77);
      for (int p : {Contrat, Chien, Ingame, Coupe}) Show(p, false);
      break;
    case 12:
      // No picture is set here: page 11 is the only way in and has just hidden Contrat, Chien,
      // Ingame and Coupe.
      ShowCard(0, 56);
      ShowCard(1, 76);
      ShowCard(2, 77);
      break;
    default: break;
  }
}

// Works the other way round from RulesPage: the buttons and store icons are first switched off on
// each frame, then each case switches on the ones it needs. Their state therefore does not depend
// on the page the reader came from.
void MenuTutorial::OnlinePage(bool landscape) {
  const VivarTutorialPlaces& at = VivarTutorialPlacesOf[landscape ? 1 : 0];
  if (landscape) gui_SetItemPosition(homeButton, at.home.x, at.home.y);
  for (int p : {Contrat, Chien, Ingame, Coupe}) gui_SetItemActive(pictures[p], 0);
  gui_SetItemActive(okButton, 0);
  gui_SetItemActive(arrow, 0);
  for (zov_cTask* c : cards) gui_SetItemActive(c, 0);
  gui_SetItemPosition(backButton, VivarTutorialBack.x, VivarTutorialBack.y);
  gui_SetItemActive(backButton, 0);
  gui_SetItemPosition(nextButton, VivarTutorialNext.x, VivarTutorialNext.y);
  gui_SetItemActive(nextButton, 0);
  for (zov_cTask* icon : storeIcons) gui_SetItemActive(icon, 0);
  menus_SetText(pageText, menus_TutorialPageText(MenuTutorialOnline, page));
  switch (page) {
    case 0:
      Show(Lobby, false);
      for (int i = 0; i < 5; ++i) {
        gui_SetItemActive(storeIcons[i], 1);
        if (landscape) gui_SetItemPosition(storeIcons[i], MenuPlatformIcons[i].x, at.storeIconsY);
      }
      // Each online page sets the text's place and scale itself, because page 0 uses a smaller
      // scale (1.6, or 1.2 in landscape) than pages 1 to 3 (2.0, or 1.6).
      gui_SetItemPosition(pageText, VivarScreenCentreX, at.onlineIntroTextY);
      gui_SetItemScale(pageText, landscape ? 1.2f : 1.6f, landscape ? 1.2f : 1.6f);
      gui_SetItemActive(nextButton, 1);
      break;
    case 1:
      Show(Lobby, true);
      if (landscape) {
        gui_SetItemScale(pictures[Lobby], 1.5f, 1.5f);
        gui_SetItemPosition(pictures[Lobby], VivarScreenCentreX, at.pictureY);
      }
      gui_SetItemPosition(pageText, VivarScreenCentreX, VivarTutorialTextY);
      gui_SetItemScale(pageText, landscape ? 1.6f : 2.0f, landscape ? 1.6f : 2.0f);
      gui_SetItemActive(backButton, 1);
      gui_SetItemActive(nextButton, 1);
      break;
    case 2:
    case 3:
      Show(Lobby, false);
      gui_SetItemPosition(pageText, VivarScreenCentreX, VivarTutorialLateTextY);
      gui_SetItemScale(pageText, landscape ? 1.6f : 2.0f, landscape ? 1.6f : 2.0f);
      gui_SetItemActive(backButton, 1);
      // Page 3 is the last one, so Next stays switched off there.
      if (page == 2) gui_SetItemActive(nextButton, 1);
      break;
    default: break;
  }
}

int MenuTutorial::Update() {
  g_VivarChat.Poll();
  // leaving is shared with the home button: once either has asked for the main menu, a later
  // Escape in a frame that still runs sends no second switch.
  if (vrKeyReleased(GLFW_KEY_ESC) && !leaving) {
    leaving = 1;
    menus_SwitchTo(this, "MenuPrincipal");
  }
  bool landscape = g_VivarContext.landscape != 0;
  if (manual == MenuTutorialOnline)
    OnlinePage(landscape);
  else
    RulesPage(landscape);
  return MenuBase::Update();
}

int MenuTutorial::OnButton(zov_cTask* button) {
  if (!button) return 1;
  if (button == okButton) {
    menus_SwitchTo(this, "MenuPrincipal");
  } else if (button == homeButton) {
    if (!leaving) {
      leaving = 1;
      menus_SwitchTo(this, "MenuPrincipal");
    }
  } else if (button == backButton) {
    page = menus_TutorialBack(page);
  } else if (button == nextButton) {
    // The manual matters here: at the last page the rules go back to page 0, while online play
    // stays where it is.
    page = menus_TutorialNext(manual, page);
  } else if (button == storeIcons[0]) {
    menus_OpenInfoLink(MenuLinkAndroid);
  } else if (button == storeIcons[1]) {
    menus_OpenInfoLink(MenuLinkIos);
  } else {
    for (int i = 2; i < 5; ++i)
      if (button == storeIcons[i]) menus_OpenInfoLink(MenuLinkWebSite);
  }
  return 1;
}

void MenuTutorial::Stop() {
  zov_cTask** all[] = {&logo,        &pageText,    &okButton,    &pictures[0], &pictures[1], &pictures[2],
                       &pictures[3], &pictures[4], &pictures[5], &arrow,       &cards[0],    &cards[1],
                       &cards[2],    &backButton,  &nextButton,  &homeButton,  &storeIcons[0], &storeIcons[1],
                       &storeIcons[2], &storeIcons[3], &storeIcons[4]};
  // Only the pointers listed above are destroyed and cleared, so a new item member needs its own
  // entry in the list.
  for (zov_cTask** item : all) {
    gui_DestroyChildItem(this, *item);
    *item = nullptr;
  }
  MenuBase::Stop();
}
