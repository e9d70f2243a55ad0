/*
 * Runs the rankings screen from its loading page to the finished table of six lines. Create puts
 * up the loading texts and starts the fetch, unless the service is being rejoined; Update then
 * starts it when the answer comes. Update watches g_RankDone each frame and, once it is set,
 * builds the table a single time under g_RankBuilt. Stop uses that same flag to decide whether the
 * table's items need destroying.
 */
#include "menus/rankings/menu_classement.h"

#include <cstdio>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/stats/failure_reasons.h"
#include "menus/common/screen_items.h"
#include "menus/connect/service_rejoin.h"
#include "menus/rankings/rank_fetch.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"

zov_cCreatorOf<MenuClassement> g_MenuClassementCreator("MenuClassement");

// These flags are globals that outlive the screen object, so Create has to reset both on each
// opening.
uint8_t g_RankLeaving = 0;
uint8_t g_RankBuilt = 0;

namespace {
double s_OpenDelay = 1.0;

// The cast gives null for a null item or one that isn't a 2D text, and such items are left as they
// are.
void Zone(zov_cTask* item, int w, int h) {
  if (zov_c2DText* text = dynamic_cast<zov_c2DText*>(item))
    text->SetZoneSize(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
}

// Where each line's name, score and icon go (MenuRankLineIndex order).
struct RankLinePlace {
  const char* name;
  float nameX, y, scoreX, iconX;
};
// The column gives the three x places and the row gives the y, so a line's name, score and icon
// share one base height.
constexpr RankLinePlace Line(const char* name, int column, int row) {
  const VivarRankColumn& c = VivarRankColumns[column];
  return {name, c.nameX, VivarRankLineY[row], c.scoreX, c.iconX};
}
// BuildTable uses one index for this table and for the lines from menus_RankBuildLines, so
// reordering one alone would put figures in the wrong place.
const RankLinePlace kLines[MenuRankLines] = {
    Line("Score1", 0, 0), Line("Score2", 0, 1), Line("Score3", 0, 2),
    Line("Prev", 1, 0),   Line("Score", 1, 1),  Line("Next", 1, 2),
};
}  // namespace

// A negative delay becomes 0, and 0 skips the sleep in Create altogether.
void menus_SetRankOpenDelay(double seconds) { s_OpenDelay = seconds < 0 ? 0 : seconds; }

MenuClassement::MenuClassement(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), logo(nullptr), rankText(nullptr), levelItem(nullptr), subtitle(nullptr),
      title(nullptr), headLeft(nullptr), headRight(nullptr), waitText1(nullptr), waitText3(nullptr),
      waitText2(nullptr), nameTexts{}, scoreTexts{}, okButton(nullptr), icons{}, blinkOn(0), blinkCounter(16),
      awaitService(0) {}

bool MenuClassement::Create(int restart) {
  g_RankBuilt = 0;
  // The service lost earlier is asked again before the screen gives up.
  awaitService = g_NetEnabled.load() == 0 && menus_RejoinStart() ? 1 : 0;
  // A rejoin is only tried while the service is off, and once one has started the error screen
  // waits for its outcome.
  if (g_NetEnabled.load() == 0 && !awaitService) ToError();
  g_FadeEnabled = 1;
  blinkOn = 0;
  blinkCounter = 16;
  MenuBase::Create(restart);
  menus_ClearViewFlag();
  logo = menus_MakeLogo(this);
  title = menus_MakeText(this, "Titre", "fira", VivarRankCreateTitle.x, VivarRankCreateTitle.y, 3.6f, "TR120");
  subtitle = menus_MakeText(this, "Titre", "fira", VivarRankSubtitle.x, VivarRankSubtitle.y, 1.2f, "TR179");
  waitText1 = menus_MakeText(this, "Connect", "fira", VivarScreenCentreX, VivarRankWaitY[0], 2.4f, "TR146");
  waitText2 = menus_MakeText(this, "Connect", "fira", VivarScreenCentreX, VivarRankWaitY[1], 2.0f, "TR028");
  waitText3 = menus_MakeText(this, "Connect", "fira", VivarScreenCentreX, VivarRankWaitY[2], 2.0f, "TR148");
  for (zov_cTask* text : {waitText1, waitText2, waitText3}) Zone(text, 2000, 1000);
  for (zov_cTask* text : {title, subtitle, waitText1, waitText2, waitText3}) gui_SetItemNodeActive(text, 1);
  g_RankLeaving = 0;
  if (awaitService) {
    // No fetch has started on this path, so a value left by an earlier visit would make Update
    // build the table at once.
    g_RankDone = 0;  // the loading page stays while the ping runs
    return true;
  }
  // This sleep blocks the calling thread, so no frame is drawn by it until the delay is over; the
  // rejoin path returns before reaching it.
  if (s_OpenDelay > 0) glfwSleep(s_OpenDelay);
  StartFetch();
  return true;
}

// Reached from Create when the service isn't awaited, or from Update after a rejoin. The host and
// player id are copied into the input, cut to the size of their fields.
void MenuClassement::StartFetch() {
  MenuRankInput in{};
  std::snprintf(in.host, sizeof in.host, "%s", vivar_NetServiceHost());
  std::snprintf(in.playerId, sizeof in.playerId, "%s", g_VivarContext.playerId);
  in.netEnabled = g_NetEnabled.load() != 0;
  menus_RankStart(in);
}

// The reason travels to "MenuError" as the "Messy" parameter, already turned into dictionary text,
// or the key when there is none.
void MenuClassement::ToError() {
  core_cParam params;
  params.SetField("Messy", vivar_DicoTextOrKey(kVivarReasonRankings));
  menus_SwitchTo(this, "MenuError", &params);
}

// Needs the fetched figures to be in the context already, since the level and all six lines are
// read from there.
void MenuClassement::BuildTable() {
  rankText = menus_MakeText(this, "Rang", "fira", VivarScreenCentreX, VivarRankTextY, 2.4f, nullptr);
  g_VivarContext.levelShown = g_VivarContext.level;
  char line[512];
  if (menus_RankLevelLine(g_VivarContext.level, &core_DicoGetText, line, sizeof line)) {
    menus_SetText(rankText, line);
    const char* word = menus_RankLevelWord(g_VivarContext.level);
    core_cParam params;
    params.SetField("Spr", word);
    // The level's word serves as both the child's name and its sprite, so a picture must exist
    // under each word.
    levelItem = CreateChild(word, "2DItemEx", 1, &params, 1, 0);
    gui_SetItemPosition(levelItem, VivarScreenCentreX, VivarRankLevelY);
    gui_SetItemScale(levelItem, 4.0f, 4.0f);
  } else {
    // Level 0, and any level past the four words: no line, no picture.
    gui_SetItemActive(rankText, 0);
    levelItem = nullptr;
  }
  headLeft = menus_MakeText(this, "Text1", "fira", VivarRankHeadLeft.x, VivarRankHeadLeft.y, 2.0f, "TR128", 0, 2);
  headRight = menus_MakeText(this, "Text2", "fira", VivarRankHeadRight.x, VivarRankHeadRight.y, 2.0f, "TR129", 1, 2);
  MenuRankLine lines[MenuRankLines];
  menus_RankBuildLines(g_VivarContext, lines);
  for (int i = 0; i < MenuRankLines; ++i) {
    // The first line stands out: bold name, a score at 1.4 instead of 1.2, and wider zones for
    // both texts.
    bool first = i == MenuRankFirst;
    nameTexts[i] = menus_MakeText(this, kLines[i].name, first ? "firaBold" : "fira", kLines[i].nameX, kLines[i].y,
                                  1.2f, lines[i].name, 0, 2);
    scoreTexts[i] = menus_MakeText(this, kLines[i].name, "fira", kLines[i].scoreX, kLines[i].y, first ? 1.4f : 1.2f,
                                   lines[i].score, 1, 2);
    if (first) {
      Zone(nameTexts[i], 2000, 400);
      Zone(scoreTexts[i], 2000, 400);
    }
    core_cParam params;
    params.SetField("Spr", lines[i].picture);
    icons[i] = CreateChild("Icon1", "2DItemEx", 1, &params, 1, 0);
    gui_SetItemPosition(icons[i], kLines[i].iconX, kLines[i].y + VivarRankIconDrop);
    gui_SetItemScale(icons[i], 0.5f, 0.5f);
  }
  core_cParam ok;
  ok.SetField("Text", "TR017");
  okButton = CreateChild("Ok", "VivarGameButton", 1, &ok, 1, 0);
  // The orientation is read once, at build time. The title moves here from the place it had on the
  // loading page.
  const VivarRankPlaces& at = VivarRankPlacesOf[g_VivarContext.landscape ? 1 : 0];
  gui_SetItemPosition(okButton, VivarScreenCentreX, at.okY);
  gui_SetItemPosition(title, at.title.x, at.title.y);
}

int MenuClassement::Update() {
  g_VivarChat.Poll();
  // The flag is set before the switch is requested, so another Escape release on a later frame
  // can't request a second one.
  if (vrKeyReleased(GLFW_KEY_ESC) && !g_RankLeaving) {
    g_RankLeaving = 1;
    saveNotice.RetryIfFailed();
    menus_SwitchTo(this, "MenuPrincipal");
  }
  // The ping's answer and the fetch's figures reach the program here when
  // nothing else took them.
  menus_RejoinUpkeep();
  // Once nothing is pending, g_NetEnabled tells how the rejoin ended. Clearing awaitService first
  // makes this decision happen once, and a player already leaving with Escape isn't sent to the
  // error screen as well.
  if (awaitService && !menus_RejoinPending()) {
    awaitService = 0;
    if (g_NetEnabled.load() != 0) {
      StartFetch();
    } else if (!g_RankLeaving) {
      g_RankLeaving = 1;
      ToError();
    }
  }
  // Runs before g_RankDone is tested, so figures taken over in this frame are in the context
  // before the table is built from them.
  menus_RankUpkeep();
  if (g_RankDone == 0) {
    // The counter goes from 16 to 0 in 16 frames and then flips blinkOn. The third wait text is
    // therefore hidden for the first 15 frames, appears on the 16th and changes every 16 after
    // that.
    if (--blinkCounter < 1) {
      blinkCounter = 16;
      blinkOn ^= 1;
    }
    gui_SetItemNodeActive(subtitle, 1);
    gui_SetItemNodeActive(waitText1, 1);
    gui_SetItemNodeActive(waitText2, 1);
    gui_SetItemNodeActive(waitText3, blinkOn == 1);
  } else {
    for (zov_cTask* text : {subtitle, waitText1, waitText2, waitText3}) gui_SetItemNodeActive(text, 0);
    // The build happens in one frame only; later frames just keep the loading texts hidden. The
    // save result is told here for the same reason, once per opening.
    if (!g_RankBuilt) {
      g_RankBuilt = 1;
      BuildTable();
      saveNotice.Told(this, kSaveNoticePlace, menus_RankSaveResult());
    }
  }
  saveNotice.Place(kSaveNoticePlace);
  return MenuBase::Update();
}

int MenuClassement::OnButton(zov_cTask* button) {
  // The null test matters because okButton is itself null until the table is built, and a null
  // button would otherwise match it.
  if (button && button == okButton) {
    saveNotice.RetryIfFailed();
    menus_SwitchTo(this, "MenuPrincipal");
  }
  return 1;
}

void MenuClassement::Stop() {
  // The list holds the addresses of the fields, so each field itself is cleared and no pointer to
  // a destroyed item remains.
  for (zov_cTask** item : {&logo, &title, &subtitle, &waitText1, &waitText2, &waitText3}) {
    gui_DestroyChildItem(this, *item);
    *item = nullptr;
  }
  // Before the build these fields hold no items of this opening, so leaving during the loading
  // page skips them.
  if (g_RankBuilt) {
    for (zov_cTask** item : {&rankText, &levelItem, &headLeft, &headRight, &okButton}) {
      gui_DestroyChildItem(this, *item);
      *item = nullptr;
    }
    for (int i = 0; i < MenuRankLines; ++i) {
      gui_DestroyChildItem(this, nameTexts[i]);
      gui_DestroyChildItem(this, scoreTexts[i]);
      gui_DestroyChildItem(this, icons[i]);
      nameTexts[i] = scoreTexts[i] = icons[i] = nullptr;
    }
  }
  // The notice is released with this screen as its parent, so it goes before the base class stops.
  saveNotice.Release(this);
  MenuBase::Stop();
}
