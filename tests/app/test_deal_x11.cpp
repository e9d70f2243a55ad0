// The game screen under a real X server, played as a person plays it. The
// record is set up from the solo row with a seeded deal (as the lobby's
// robot button does) and the game project goes to "MenuGame". The driver
// decides its moves from the rules and what the screen offers, aims at the
// middle of the visible part of the card or button it wants, worked out
// from the items as they are drawn (a card's place and the next card's, as
// a person sees the strip and the grid; never the hit zones), and clicks
// through XTest with press and release in one frame, or held 30 ms or
// 150 ms, the second click of a play coming 0.1 s to 2 s after the first.
// After each click it checks in the record or the deal's trace (which never
// steer its aim) that exactly the card aimed at was selected, unselected or
// played. The clock runs faster than the frames (the trick delays and the
// robots' pauses are timed), so a deal takes seconds.
//
// Cases: one whole deal of the offline session with a save ("Disk"), a
// leave ("Home") and a resume from the main menu's "Saved" during its play,
// the sort and redeal icons, every deal counting 91 and its scores summing
// to zero (screenshots of each step); a saved game one deal from its end,
// resumed with the session "savedGame", saved again and deleted with
// "Delete" at the result. A whole game from its first deal, with a save and
// a resume, runs only with VIVAR_PLAY_WHOLE_GAME=1 and prints its deals and
// duration.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/framework.h"
#include "app/game_services.h"
#include "core/files/file_layer.h"
#include "core/framework/framework_input.h"
#include "game/rules/card_rules.h"
#include "game/context/vivar_context.h"
#include "game/context/vivar_language.h"
#include "game/rules/contracts.h"
#include "game/rules/deal_phases.h"
#include "game/rules/game_record.h"
#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"
#include "game/layout/table_layout.h"
#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "game/screen/deal_frame.h"
#include "game/screen/game_session.h"
#include "game/screen/menu_game.h"
#include "game/rules/seats.h"
#include "menus/language/language_choice.h"
#include "menus/menus_classes.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/task/task.h"
#include "scene/task/task_messages.h"
#include "scene/text/text_item.h"
#include "tests/app/deal_seen.h"
#include "tests/app/in_process_program.h"
#include "tests/app/mode_shown.h"
#include "tests/app/person_aim.h"
#include "tests/app/solo_record.h"
#include "tests/net/net_peers.h"
#include "tests/support/private_xserver.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_xtest.h"

namespace {

// What the deal's trace shows, copied each frame: the checks read it.
DealSeen g_Seen;

void Trace(const VivarDealScreen& s) { DealSeenUpdate(g_Seen, s); }

uint32_t Seed() {
  static uint32_t seed = 31337;
  return ++seed;
}

// Seconds the game's clock moves on beyond each frame's own time.
constexpr double kClockBoost = 1.0;
// How long a person holds a click, in turn; 0 is a press and release that
// reach the program between two frames.
constexpr int kHoldsMs[] = {0, 30, 150};
// Seconds from the click that raises a card to the click that plays it.
constexpr double kPlayIntervals[] = {0.1, 0.35, 0.5, 2.0};
// Half the height of a result button's pill (128 texels at scale 1.7), and
// a gap kept from a caption's first letter.
constexpr float kResultButtonHalfHeight = 110;
constexpr float kCaptionMargin = 16;
// Half the box, in virtual units, that holds an icon button (Home: 144
// units across).
constexpr float kIconReach = 110;
// A deal's cards count 91 points.
constexpr int kDealPoints = 91;
// The defenders' bonus when the taker won no trick (not taken from the taker).
constexpr int kNoTrickBonus = 200;

bool InResult(uint32_t phase) { return phase >= VivarPhaseResult && phase <= VivarPhaseResultLast; }

// What the driver does beside playing, and what it saw.
struct Drive {
  const char* shotPrefix = nullptr;  // screenshots "<prefix>_<step>_x11.png"
  bool saveOnce = false;             // "Disk" once during the play
  bool resumeAfterSave = false;      // then "Home" and the main menu's "Saved"
  bool deleteAtResult = false;       // "Delete" in place of the result's "Ok"
  bool useTools = false;             // the sort icon once a deal, the redeal icon once
  int frameLimit = 60 * 60 * 2;
  // Seen:
  int clicks = 0, cardClicks = 0, cardsPlayed = 0, deals = 0, saves = 0, saveTries = 0, deletes = 0, resumes = 0;
  int sorts = 0, redeals = 0, discardUnselects = 0, petiteBids = 0;
  int countsChecked = 0;
  int resultTextPixels = -1;  // bright pixels where the result text stands
  int buttonBandPixels = -1;  // bright pixels beside the result buttons' captions
  int homeInk = -1, homeInkRaised = -1;  // the Home button's pixels in the discard, before and with card 0 raised
  int32_t bidStripStart = 0, bidStripBase = -1;  // the strip's place and rest in the bidding picture
  VivarGameRecord atSave{};   // the record when "Disk" was clicked
  int savedOk = 0;            // the context's saved game read back then equals it
  uint32_t playersAfterDelete = 99;  // the saved game's player count after "Delete"
  float headingScaleAtSave = 0, headingScaleResumed = 0;
  bool shotBid = false, shotNextBid = false, shotDecl = false, shotDiscard = false, shotPlay = false, shotResult = false;
  double seconds = 0.0;
};

class DealX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // An X server of the suite's own (left to end with the process: the
    // program holds its connection), so the clicks meet no other window.
    (new PrivateXServer)->Start();
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    CopyResourcesBesideTest();
    // The start screens log in to a service and the chat of the test's own,
    // as a player's start does (left to end with the process: the program
    // holds its connections).
    service_ = new netpeers::ServicePeer();
    ircd_ = new netpeers::IrcdPeer();
    if (!service_->Start() || !ircd_->Start()) return;
    setenv("VIVAR_TEST_SERVICE_PORT", std::to_string(service_->Port()).c_str(), 1);
    setenv("VIVAR_TEST_CHAT_PORT", std::to_string(ircd_->Port()).c_str(), 1);
    // A new player: the start asks for a nickname, which the driver types.
    std::filesystem::remove(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vivar.bin");
    std::filesystem::remove(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vivar.bin.prev");
    ready_ = StartProgramInProcess(VIVAR_BINARY_DIR "/app/vivar");
    vrBigFileMount(VIVAR_BINARY_DIR "/app/resource.dat");
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_);
    g_Seen = DealSeen();
    // No promotion screen on the way out: the level is the one announced.
    g_VivarContext.levelShown = g_VivarContext.level;
  }
  void TearDown() override {
    g_VivarDealTrace = nullptr;
    vivar_SetDealSeedSource(g_VivarRules, nullptr);
  }

  static void Frame() {
    doDivivivizFrame();
    glfwSetTime(glfwGetTime() + kClockBoost);
  }
  template <class Done>
  static int FramesUntil(Done done, int limit = 600) {
    return ::FramesUntil(done, limit, Frame);
  }
  // Frames for a person's pause of `seconds` (at least one frame).
  static void FramesFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do Frame();
    while (std::chrono::steady_clock::now() < until);
  }
  static bool Shown(const char* type) { return ModeShown(type); }
  static bool Settled() { return g_MgrProject && g_MgrProject->GetSwitchStep() == 0 && vivar_FadeSettled(); }
  static std::string ShownType() {
    zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
    return current ? current->GetTypeName() : "";
  }
  static MenuGame* Game() { return g_MgrProject ? dynamic_cast<MenuGame*>(g_MgrProject->GetCurrentTask()) : nullptr; }
  static vrDisplayMode Mode() {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return mode;
  }
  static std::string Shot(const std::string& name) {
    vrDisplayMode mode = Mode();
    return vrWriteScreenshot(name, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  // Near-white pixels (letters) in a rectangle of the virtual screen, read
  // back in one go.
  static int BrightPixels(float x0, float y0, float x1, float y1) {
    vrDisplayMode mode = Mode();
    const int w = static_cast<int>(mode.width), h = static_cast<int>(mode.height);
    const int left = static_cast<int>(x0 * w / 3072), right = static_cast<int>(x1 * w / 3072);
    const int top = static_cast<int>(y0 * h / 4096), bottom = static_cast<int>(y1 * h / 4096);
    const int rw = right - left, rh = bottom - top;
    std::vector<uint8_t> rgba(static_cast<size_t>(rw) * rh * 4);
    vrGL.glPixelStorei(0x0D05, 1);  // pack alignment
    vrGL.glReadPixels(left, h - bottom, rw, rh, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, rgba.data());
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
      if (rgba[i] > 200 && rgba[i + 1] > 200 && rgba[i + 2] > 200) ++n;
    return n;
  }

  // Window pixels of a rectangle of the virtual screen, RGB, read back in
  // one go.
  static std::vector<uint8_t> ReadRect(float x0, float y0, float x1, float y1) {
    vrDisplayMode mode = Mode();
    const int w = static_cast<int>(mode.width), h = static_cast<int>(mode.height);
    const int left = std::max(0, static_cast<int>(x0 * w / 3072)), right = std::min(w, static_cast<int>(x1 * w / 3072));
    const int top = std::max(0, static_cast<int>(y0 * h / 4096)), bottom = std::min(h, static_cast<int>(y1 * h / 4096));
    std::vector<uint8_t> rgba(static_cast<size_t>(std::max(0, right - left)) * std::max(0, bottom - top) * 4);
    if (rgba.empty()) return rgba;
    vrGL.glPixelStorei(0x0D05, 1);  // pack alignment
    vrGL.glReadPixels(left, h - bottom, right - left, bottom - top, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  }
  // Pixels of an icon button as it shows: those that change when it is
  // taken out of sight (scale 0; the update places it again each frame but
  // leaves its scale), around its place.
  static int ButtonInk(zov_cTask* button) {
    const AimPoint at = DrawnPlace(button);
    const auto read = [&] { return ReadRect(at.x - kIconReach, at.y - kIconReach, at.x + kIconReach, at.y + kIconReach); };
    Frame();
    const std::vector<uint8_t> shown = read();
    gui_SetItemScale(button, 0.0f, 0.0f);
    Frame();
    const std::vector<uint8_t> gone = read();
    gui_SetItemScale(button, 1.0f, 1.0f);
    Frame();
    int n = 0;
    for (size_t i = 0; i + 3 < shown.size() && i + 3 < gone.size(); i += 4)
      n += std::abs(shown[i] - gone[i]) + std::abs(shown[i + 1] - gone[i + 1]) + std::abs(shown[i + 2] - gone[i + 2]) > 48;
    return n;
  }

  // The left end of a captioned button's caption as drawn, in virtual
  // units: its letters are centred on the caption's place, as wide as its
  // laid-out line at its scale (the screen's centre is the world's origin).
  static float CaptionLeft(zov_cTask* item) {
    auto* button = dynamic_cast<VivarCaptionButton*>(item);
    auto* text = button ? dynamic_cast<zov_c2DText*>(button->GetCaption()) : nullptr;
    zov_c2DItem* node = text ? text->GetRenderNode() : nullptr;
    if (!node) return static_cast<float>(VivarVirtualWidth);
    return VivarScreenCentreX + node->GetWorldX() - text->GetTextWidth() * node->GetWorldScaleX() / 2.0f;
  }

  // A person's click at a place of the virtual screen (3072 x 4096
  // stretched over the window): the pointer goes there, then the button is
  // pressed and, after holdMs of frames (none: press and release reach the
  // program between two frames), released; the frames after it run.
  void ClickAt(AimPoint p, int holdMs) {
    Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, w);
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    const X11Point at = X11ToRoot(display_, w, VirtualStretched(a.width, a.height, p.x, p.y));
    XTestFakeMotionEvent(display_, -1, at.x, at.y, 0);
    XSync(display_, False);
    Frame();
    XTestFakeButtonEvent(display_, 1, True, 0);
    XSync(display_, False);
    if (holdMs > 0) FramesFor(holdMs / 1000.0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XSync(display_, False);
    // The press read, held and released (a quick click too), and the
    // click's frame.
    FramesUntil([] { return false; }, 4);
  }
  int NextHold() { return kHoldsMs[holdTurn_++ % (sizeof kHoldsMs / sizeof kHoldsMs[0])]; }
  void ClickItem(zov_cTask* item, Drive& d) {
    ASSERT_TRUE(Drawn(item));
    ClickAt(DrawnPlace(item), NextHold());
    ++d.clicks;
  }
  // Keys typed as a person types them: each tapped (its press and release
  // may reach the program between two frames), 50 ms from one to the next.
  void Type(const std::vector<const char*>& keysyms) {
    Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, w);
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    for (const char* k : keysyms)
      ASSERT_TRUE(X11TapKey(display_, k, [] {}, [] { FramesFor(0.05); })) << k;
  }
  // From the start screens to the main menu as a new player: the nickname
  // typed letter by letter (every letter must arrive), "Return".
  void ToTheMainMenu() {
    FramesUntil([] { return (Shown("MenuPseudo") || Shown("MenuDonate") || Shown("MenuPrincipal")) && Settled(); }, 1800);
    if (Shown("MenuPseudo")) {
      Type({"p", "e", "r", "s", "o", "n", "a", "b", "c", "d", "e", "f"});
      Type({"Return"});
      FramesUntil([] { return !Shown("MenuPseudo") && Settled(); });
      // The nickname is kept in capitals, its free places shown as "_".
      const std::string nick = g_VivarContext.nickname;
      EXPECT_EQ(nick.substr(0, nick.find('_')), "PERSONABCDEF") << "letters typed at 50 ms a key were lost";
    }
    FramesUntil([] { return (Shown("MenuDonate") || Shown("MenuPrincipal")) && Settled(); });
    if (Shown("MenuDonate")) {
      ClickAt({1536.0f, 3448.0f}, 30);  // its "Ok"
      FramesUntil([] { return Shown("MenuPrincipal") && Settled(); });
    }
    ASSERT_TRUE(Shown("MenuPrincipal")) << ShownType();
  }
  std::string ShotName(const Drive& d, const char* what) { return std::string(d.shotPrefix) + "_" + what + "_x11.png"; }

  // The record of a new solo game from the solo row, dealt with a seed.
  static void SoloRecord() {
    vivar_SetDealSeedSource(g_VivarRules, Seed);
    SoloRecordFromRow(g_VivarContext.playerId);
  }
  static void OpenGame(const char* session) {
    g_VivarDealTrace = Trace;
    core_cParam params;
    params.SetField("SessionID", session);
    params.SetField("Player", "0");
    g_MgrProject->RequestMode("MenuGame", &params, 0);
    params.Release();
    FramesUntil([] { return Shown("MenuGame") && Settled(); });
  }

  static std::vector<int> Selected() {
    std::vector<int> on;
    for (int i = 0; i < 24; ++i)
      if (cardSelection[i]) on.push_back(i);
    return on;
  }

  // The hand as drawn: one item per card of the record's hand, every one
  // showing a part of itself inside the window.
  void ExpectHandLaidOut(const char* when) {
    MenuGame* game = Game();
    ASSERT_NE(nullptr, game) << when;
    std::vector<DrawnCard> cards = DrawnCards(game->handItems, 24);
    EXPECT_EQ(static_cast<int>(cards.size()), VivarStripCardCount(g_VivarGame.hands[g_LocalSeat & 3])) << when;
    for (size_t i = 0; i < cards.size(); ++i) {
      EXPECT_GE(VisibleWidth(cards, i), 100.0f) << when << ": card " << i << " is out of sight";
      EXPECT_GE(cards[i].right, 0.0f) << when;
    }
  }

  // Every card of the deal in the piles, the taker's and the defence's
  // counts making 91; the scores of the deal summing to zero but for the
  // defenders' bonus when the taker won no trick.
  void ExpectDealCounts(Drive& d) {
    const VivarGameRecord& g = g_VivarGame;
    int cards = 0;
    std::vector<uint8_t> taker, defence;
    for (int seat = 0; seat < 4; ++seat) {
      // A pile's empty entries stand beside the low card given for the
      // Excuse (the Excuse's own place in the trick's winner's pile).
      for (int i = 0; i < std::min<int>(g.pileCounts[seat], 78); ++i) cards += g.wonPiles[seat][i] != 0;
      std::vector<uint8_t>& into = seat == static_cast<int>(g.taker) ? taker : defence;
      into.insert(into.end(), g.wonPiles[seat], g.wonPiles[seat] + std::min<int>(g.pileCounts[seat], 78));
    }
    EXPECT_EQ(cards, 78) << "deal " << d.deals;
    const int points = VivarCountPoints(taker.data(), taker.size()) + VivarCountPoints(defence.data(), defence.size());
    EXPECT_EQ(points, kDealPoints) << "deal " << d.deals << ": the taker " << VivarCountPoints(taker.data(), taker.size());
    EXPECT_EQ(static_cast<int>(g.takerPoints), VivarCountPoints(taker.data(), taker.size())) << "deal " << d.deals;
    int sum = 0;
    for (int seat = 0; seat < 4; ++seat) sum += g.dealPoints[seat];
    const size_t takerTrickless = g.contract == VivarGardeContre ? 0 : 6;
    const bool noTrick = g.takerMargin < 0 && taker.size() == takerTrickless;
    EXPECT_EQ(sum, noTrick ? 3 * kNoTrickBonus : 0) << "deal " << d.deals;
    ++d.countsChecked;
  }

  // "Disk" during the play: the context's saved game is the record then.
  bool SaveByDisk(Drive& d) {
    MenuGame* game = Game();
    if (!game || !Drawn(game->saveButton)) return false;
    ++d.saveTries;
    d.atSave = g_VivarGame;
    d.headingScaleAtSave = game->partText->GetRenderNode()->GetScaleX();
    ClickItem(game->saveButton, d);
    if (g_Seen.saveNotice == 0) return false;
    ++d.saves;
    VivarGameRecord saved;
    if (VivarRecordFromBytes(&saved, g_VivarContext.savedGame)) {
      uint8_t a[VivarRecordSize], b[VivarRecordSize];
      VivarRecordToBytes(saved, a);
      VivarRecordToBytes(d.atSave, b);
      d.savedOk = std::memcmp(a, b, VivarRecordSize) == 0 && saved.phase == VivarPhasePlay;
    }
    return true;
  }

  // "Home", then the main menu's "Saved": the game goes on from the save,
  // its hand laid out at once, the seat names at their places, the heading
  // as before.
  void LeaveAndResume(Drive& d) {
    MenuGame* game = Game();
    ASSERT_NE(nullptr, game);
    ClickItem(game->homeButton, d);
    FramesUntil([] { return Shown("MenuPrincipal") && Settled(); });
    ASSERT_TRUE(Shown("MenuPrincipal")) << ShownType();
    zov_cTask* saved = nullptr;
    for (zov_cTask* t = g_MgrProject->GetCurrentTask()->GetFirstChild(); t; t = t->GetNextSibling())
      if (std::strcmp(t->GetName().Text(), "Saved") == 0) saved = t;
    ASSERT_NE(nullptr, saved) << "no \"Saved\" on the main menu";
    if (d.shotPrefix) EXPECT_EQ("", Shot(ShotName(d, "menu")));
    g_VivarDealTrace = Trace;
    ClickItem(saved, d);
    FramesUntil([] { return Shown("MenuGame") && Settled(); });
    ASSERT_TRUE(Shown("MenuGame")) << ShownType();
    EXPECT_EQ(g_RestoredGame, 1u);
    ++d.resumes;
    uint8_t a[VivarRecordSize], b[VivarRecordSize];
    VivarRecordToBytes(g_VivarGame, a);
    VivarRecordToBytes(d.atSave, b);
    // The seats' identifiers become the robots' on a resume; the rest is the save.
    EXPECT_EQ(0, std::memcmp(a + VivarRecordOffset::wonPiles, b + VivarRecordOffset::wonPiles,
                             VivarRecordSize - VivarRecordOffset::wonPiles));
    EXPECT_EQ(0, std::memcmp(g_VivarGame.hands, d.atSave.hands, sizeof d.atSave.hands));
    ExpectHandLaidOut("the first frame of the resumed game");
    game = Game();
    d.headingScaleResumed = game->partText->GetRenderNode()->GetScaleX();
    EXPECT_FLOAT_EQ(d.headingScaleResumed, d.headingScaleAtSave) << "the heading's size changed with the resume";
    // Nothing of the table stands in the top-left corner (the home button's
    // place): the seat names are at their seats.
    for (zov_cTask* name : game->playerInfos)
      if (Drawn(name)) {
        AimPoint p = DrawnPlace(name);
        EXPECT_FALSE(p.x < 400.0f && p.y < 400.0f) << "a seat name in the corner at " << p.x << "," << p.y;
      }
    if (d.shotPrefix) EXPECT_EQ("", Shot(ShotName(d, "resumed")));
  }

  // A card of the hand or a grid clicked as a person does: aimed at the
  // middle of its visible part. Returns the drawn card.
  DrawnCard ClickCard(int place, Drive& d, int holdMs) {
    MenuGame* game = Game();
    std::vector<DrawnCard> cards = DrawnCards(game->handItems, 24);
    for (size_t i = 0; i < cards.size(); ++i)
      if (cards[i].place == place) {
        ClickAt(VisibleMiddle(cards, i), holdMs);
        ++d.clicks;
        ++d.cardClicks;
        return cards[i];
      }
    ADD_FAILURE() << "place " << place << " is not drawn";
    return {};
  }

  void Bid(Drive& d) {
    MenuGame* game = Game();
    // The strip slides in on the player's turn: a person waits for it.
    int32_t last = g_Seen.stripStart + 1;
    FramesUntil(
        [&last] {
          bool still = g_Seen.stripStart == last;
          last = g_Seen.stripStart;
          return still;
        },
        150);
    if (d.shotPrefix && !d.shotBid) {
      d.bidStripStart = g_Seen.stripStart;
      d.bidStripBase = g_Seen.stripBase;
      EXPECT_EQ("", Shot(ShotName(d, "bidding")));
      d.shotBid = true;
    }
    if (d.shotPrefix && d.deals >= 1 && !d.shotNextBid) {
      EXPECT_EQ("", Shot(ShotName(d, "bidding_next_deal")));
      d.shotNextBid = true;
    }
    // Every bid offered shows as offered (not as pressed by an earlier click).
    for (zov_cTask* b : {game->passButton, game->petiteButton, game->gardeButton})
      if (Drawn(b)) {
        auto* button = dynamic_cast<VivarGameButton*>(b);
        auto* part = button ? dynamic_cast<zov_c2DItemEx*>(button->GetPart()) : nullptr;
        auto* frames = part ? dynamic_cast<zov_cFrameSetEx*>(part->GetFrameSet()) : nullptr;
        ASSERT_NE(nullptr, frames);
        EXPECT_EQ(frames->GetFrame(), 1) << b->GetName().Text() << " looks pressed in deal " << d.deals;
      }
    if (d.useTools && d.redeals == 0 && Drawn(game->redealButton)) {
      uint8_t before[18];
      std::memcpy(before, g_VivarGame.hands[0], 18);
      ClickItem(game->redealButton, d);
      EXPECT_NE(0, std::memcmp(before, g_VivarGame.hands[0], 18)) << "the redeal icon dealt nothing";
      ++d.redeals;
    }
    if (d.useTools && Drawn(game->sortButton) && !std::is_sorted(g_VivarGame.hands[0], g_VivarGame.hands[0] + 18)) {
      if (d.shotPrefix && d.sorts == 0) EXPECT_EQ("", Shot(ShotName(d, "unsorted")));
      ClickItem(game->sortButton, d);
      EXPECT_TRUE(std::is_sorted(g_VivarGame.hands[0], g_VivarGame.hands[0] + 18)) << "the sort icon sorted nothing";
      FramesUntil([] { return false; }, 2);
      EXPECT_FALSE(Drawn(Game()->sortButton));
      ExpectHandLaidOut("the sorted hand");
      if (d.shotPrefix && d.sorts == 0) EXPECT_EQ("", Shot(ShotName(d, "sorted")));
      ++d.sorts;
    }
    // A Petite every other deal, else a Garde when it may be bid, else a pass.
    zov_cTask* bid = game->passButton;
    if (d.deals % 2 == 0 && Drawn(game->petiteButton))
      bid = game->petiteButton, ++d.petiteBids;
    else if (Drawn(game->gardeButton))
      bid = game->gardeButton;
    ClickItem(bid, d);
  }

  void Discard(Drive& d) {
    if (d.shotPrefix && !d.shotDiscard) EXPECT_EQ("", Shot(ShotName(d, "discard_grid")));
    // Each low card in turn, each click checked to choose exactly that
    // card; once a game the first chosen is clicked again and let go.
    for (int place = 0; place < 24 && g_Seen.selected < 6 && g_Seen.phase == VivarPhaseDiscard; ++place) {
      const uint8_t card = g_Seen.discard[place];
      if (VivarCardSortKey(card) >= 63 || cardSelection[place]) continue;
      std::vector<int> before = Selected();
      // The grid's first card, raised, reaches up to the Home button's
      // foot: the button stays whole over it.
      if (place == 0 && d.homeInk < 0) d.homeInk = ButtonInk(Game()->homeButton);
      DrawnCard drawn = ClickCard(place, d, NextHold());
      EXPECT_EQ(drawn.card, card) << "the grid shows another card than the list";
      if (place == 0 && cardSelection[0] && d.homeInkRaised < 0) d.homeInkRaised = ButtonInk(Game()->homeButton);
      std::vector<int> expected = before;
      expected.push_back(place);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Selected(), expected) << "a click on grid place " << place;
      if (d.discardUnselects == 0 && Selected() == expected) {
        ClickCard(place, d, NextHold());
        EXPECT_EQ(Selected(), before) << "a second click on grid place " << place;
        ++d.discardUnselects;
        --place;  // chosen again on the next round
      }
    }
    MenuGame* game = Game();
    if (g_Seen.selected == 6 && Drawn(game->okButton)) {
      if (d.shotPrefix && !d.shotDiscard) {
        EXPECT_EQ("", Shot(ShotName(d, "discard")));
        d.shotDiscard = true;
      }
      ClickItem(game->okButton, d);
    }
  }

  void PlayACard(Drive& d) {
    const bool leading = g_Seen.leader == g_Seen.currentPlayer;
    int place = -1;
    for (int k = 0; k < 18 && place < 0; ++k) {
      const uint8_t c = g_VivarGame.hands[0][k];
      if (c && (leading ? c != VivarCardExcuse || g_VivarGame.cardsLeft <= 1 : VivarIsLegalPlay(g_VivarRules, c, 0))) place = k;
    }
    // A person plays the last card of the hand now and then (the one at the
    // window's edge) and otherwise the first it may.
    for (int k = 17; k > place && d.cardsPlayed % 3 == 2; --k) {
      const uint8_t c = g_VivarGame.hands[0][k];
      if (c && (leading ? c != VivarCardExcuse : VivarIsLegalPlay(g_VivarRules, c, 0))) {
        place = k;
        break;
      }
    }
    if (place < 0) return;
    if (d.shotPrefix && !d.shotPlay && d.cardsPlayed == 3) {
      EXPECT_EQ("", Shot(ShotName(d, "play")));
      d.shotPlay = true;
    }
    ExpectHandLaidOut("the player's turn");
    const uint8_t card = g_VivarGame.hands[0][place];
    DrawnCard drawn = ClickCard(place, d, NextHold());
    EXPECT_EQ(drawn.card, card) << "the strip shows another card than the hand";
    EXPECT_EQ(Selected(), std::vector<int>{place}) << "a first click on hand place " << place;
    const double interval = kPlayIntervals[d.cardsPlayed % (sizeof kPlayIntervals / sizeof kPlayIntervals[0])];
    FramesFor(interval);
    ClickCard(place, d, NextHold());
    EXPECT_EQ(g_VivarGame.trick[0], card) << "a second click " << interval << " s after the first on hand place "
                                          << place << " did not play it";
    EXPECT_TRUE(Selected().empty());
    ++d.cardsPlayed;
  }

  void Result(Drive& d) {
    MenuGame* game = Game();
    if (d.resultTextPixels < 0) {
      FramesUntil([] { return false; }, 10);
      // Left of the buttons, where only the score lines are light.
      d.resultTextPixels = BrightPixels(20, 400, 600, 2600);
      // Left of the captions as they are drawn in this language, from the
      // top of the highest result button to the foot of the lowest: nothing
      // light (no score line runs under the buttons).
      float top = 4096, bottom = 0, captionsLeft = 3072;
      for (zov_cTask* b : {game->deleteButton, game->replayButton, game->okButton}) {
        if (!Drawn(b)) continue;
        top = std::min(top, DrawnPlace(b).y - kResultButtonHalfHeight);
        bottom = std::max(bottom, DrawnPlace(b).y + kResultButtonHalfHeight);
        captionsLeft = std::min(captionsLeft, CaptionLeft(b));
      }
      EXPECT_LT(top, bottom) << "no result button drawn";
      EXPECT_GT(captionsLeft, 600) << "a result button's caption reaches the score lines' column";
      d.buttonBandPixels = BrightPixels(20, top, captionsLeft - kCaptionMargin, bottom);
      if (d.shotPrefix) {
        EXPECT_EQ("", Shot(ShotName(d, "result")));
        d.shotResult = true;
      }
    }
    if (d.deleteAtResult && Drawn(game->deleteButton)) {
      ClickItem(game->deleteButton, d);
      ++d.deletes;
      std::memcpy(&d.playersAfterDelete, g_VivarContext.savedGame + VivarRecordOffset::playerCount, 4);
    } else {
      ClickItem(game->okButton, d);
    }
  }

  // When the discard raised its first card (the player took), the Home
  // button showed as much of itself as before.
  static void ExpectHomeWholeOverTheRaisedCard(const Drive& d) {
    if (d.homeInkRaised < 0) return;
    EXPECT_GT(d.homeInk, 200) << "no Home button seen in the discard";
    EXPECT_GE(d.homeInkRaised, d.homeInk * 98 / 100) << "a raised card covers the Home button";
  }

  // Plays as a person on seat 0's turns until the game asks for its end switch.
  void Play(Drive& d) {
    double start = glfwGetTime();
    int startFrames = g_Seen.frames;
    uint32_t lastPhase = 99;
    for (int guard = 0; guard < d.frameLimit && !g_ScreenSwitchRequested; ++guard) {
      Frame();
      if (::testing::Test::HasFatalFailure()) return;
      const uint32_t phase = g_Seen.phase;
      if (InResult(phase) && !InResult(lastPhase)) {
        ++d.deals;
        ExpectDealCounts(d);
      }
      lastPhase = phase;
      MenuGame* game = Game();
      if (!game || g_Seen.currentPlayer != 0 || !Settled()) continue;
      if (phase == VivarPhaseBidding && Drawn(game->passButton)) {
        Bid(d);
      } else if (phase >= VivarPhaseDeclarationTurn && phase <= VivarPhaseDeclarationTurnLast && Drawn(game->okButton)) {
        if (d.shotPrefix && !d.shotDecl) {
          EXPECT_EQ("", Shot(ShotName(d, "declaration")));
          d.shotDecl = true;
        }
        ClickItem(game->okButton, d);
      } else if (phase == VivarPhaseDiscard && g_Seen.taker == 0) {
        Discard(d);
      } else if (phase == VivarPhasePlay) {
        // "Disk" is offered from the frame after the turn came.
        if (d.saveOnce && d.saves == 0 && d.saveTries < 3 && d.cardsPlayed >= 2) {
          FramesUntil([] { return g_Seen.shown[VivarButtonSave] != 0; }, 3);
          if (SaveByDisk(d) && d.resumeAfterSave) LeaveAndResume(d);
          continue;
        }
        PlayACard(d);
      } else if (InResult(phase) && Drawn(game->okButton)) {
        Result(d);
      } else if (phase == VivarPhaseShowPoignee || (phase >= VivarPhasePoigneeSeen && Drawn(game->okButton))) {
        // A poignée is never declared by this player; the others' are seen.
        if (Drawn(game->okButton)) ClickItem(game->okButton, d);
      }
    }
    d.seconds = glfwGetTime() - start;
    std::printf("as a person: %d deals, %d clicks (%d on cards), %d cards played, %d saves, %d resumes, %.1f s of game "
                "clock, %d traced frames\n",
                d.deals, d.clicks, d.cardClicks, d.cardsPlayed, d.saves, d.resumes, d.seconds,
                g_Seen.frames - startFrames);
  }

  // The end of the game asks once for the main menu (or the promotion
  // screen) and the game screen goes.
  void ExpectEndSwitch(const char* shot) {
    EXPECT_EQ(g_ScreenSwitchRequested, 1u);
    FramesUntil([] { return ShownType() != "MenuGame" && Settled(); }, 600);
    std::string now = ShownType();
    EXPECT_TRUE(now == "MenuPrincipal" || now == "MenuPromo") << now;
    if (shot) {
      EXPECT_EQ("", Shot(shot));
    }
  }

  static Display* display_;
  static bool ready_;
  static inline netpeers::ServicePeer* service_ = nullptr;
  static inline netpeers::IrcdPeer* ircd_ = nullptr;
  int holdTurn_ = 0;
};
Display* DealX11::display_ = nullptr;
bool DealX11::ready_ = false;

TEST_F(DealX11, AWholeDealAsAPersonWithASaveAndAResume) {
  ToTheMainMenu();
  ASSERT_NE(nullptr, g_MgrProject);
  g_NetEnabled = 0;
  SoloRecord();
  g_VivarGame.endByScore = 0;
  g_VivarGame.dealsToPlay = 1;
  g_VivarGame.dealer = 0;
  g_VivarGame.leader = g_VivarGame.currentPlayer = 0;
  OpenGame(kVivarOfflineSession);
  ASSERT_TRUE(Shown("MenuGame"));
  Drive d;
  d.shotPrefix = "deal";
  d.saveOnce = d.resumeAfterSave = d.useTools = true;
  Play(d);
  ExpectEndSwitch("deal_end_x11.png");
  EXPECT_EQ(d.deals, 1);
  EXPECT_EQ(d.countsChecked, 1);
  EXPECT_EQ(d.saves, 1);
  EXPECT_EQ(d.savedOk, 1);
  EXPECT_EQ(d.resumes, 1);
  EXPECT_EQ(d.redeals, 1);
  EXPECT_GE(d.sorts, 1);
  EXPECT_TRUE(d.shotBid);
  EXPECT_TRUE(d.shotPlay);
  EXPECT_TRUE(d.shotResult);
  EXPECT_GT(d.resultTextPixels, 400) << "the result's score lines are not on the screen";
  EXPECT_EQ(d.buttonBandPixels, 0) << "the result's lines run under its buttons";
  EXPECT_EQ(d.bidStripStart, d.bidStripBase) << "the bidding picture's strip is not at rest";
  ExpectHomeWholeOverTheRaisedCard(d);
  EXPECT_GE(d.cardsPlayed, 18);
}

// A saved game one deal from its end: the player's resume ("savedGame")
// gives seats 1-3 to robots and goes on from the saved record; "Disk"
// during the play saves the record as it stands; "Delete" at the result
// empties the saved game and acknowledges; the game ends after that deal.
TEST_F(DealX11, ASavedGameResumedSavedAndDeletedToItsEnd) {
  ToTheMainMenu();
  ASSERT_NE(nullptr, g_MgrProject);
  SoloRecord();
  g_VivarGame.endByScore = 0;
  g_VivarGame.dealsToPlay = 3;
  g_VivarGame.dealsPlayed = 2;
  g_VivarGame.dealer = 2;
  g_VivarGame.leader = g_VivarGame.currentPlayer = 2;
  const int32_t scores[4] = {120, -40, -40, -40};
  std::memcpy(g_VivarGame.scores, scores, sizeof scores);
  // Seats named by another program's ids: the resume hands them to robots.
  std::snprintf(g_VivarGame.seatIds[1], sizeof g_VivarGame.seatIds[1], "%s", "somebody");
  VivarRecordToBytes(g_VivarGame, g_VivarContext.savedGame);
  VivarRecordClear(&g_VivarGame);
  // In German, whatever the system's language: its captions are among the
  // longest ("Nochmal" reaches further left than "Rejouer").
  const int32_t language = g_VivarContext.language;
  ASSERT_TRUE(menus_ChooseLanguage(VivarDicoGerman + 1, "Dico"));
  OpenGame(kVivarSavedSession);
  ASSERT_TRUE(Shown("MenuGame"));
  EXPECT_EQ(g_RestoredGame, 1u);
  EXPECT_EQ(g_VivarGame.dealsPlayed, 2u);
  EXPECT_EQ(g_VivarGame.scores[0], 120);
  EXPECT_NE(nullptr, std::strstr(g_SeatNames[1], "xff"));
  Drive d;
  d.shotPrefix = "saved";
  d.saveOnce = true;
  d.deleteAtResult = true;
  Play(d);
  // The save during the play: the context's saved game is the record then.
  ASSERT_EQ(d.saves, 1);
  EXPECT_EQ(d.savedOk, 1);
  EXPECT_EQ(d.atSave.dealsPlayed, 2u);
  // Deleted at the result: the saved game's player count word is 0.
  ASSERT_EQ(d.deletes, 1);
  EXPECT_EQ(d.playersAfterDelete, 0u);
  uint32_t players = 1;
  std::memcpy(&players, g_VivarContext.savedGame + VivarRecordOffset::playerCount, 4);
  EXPECT_EQ(players, 0u) << "the saved game was written again after its deletion";
  ExpectEndSwitch("saved_end_x11.png");
  EXPECT_EQ(d.deals, 1);
  EXPECT_EQ(d.countsChecked, 1);
  EXPECT_GT(d.resultTextPixels, 400);
  EXPECT_EQ(d.buttonBandPixels, 0) << "the result's lines run under its buttons";
  menus_ChooseLanguage(language, "Dico");
}

// By hand: VIVAR_PLAY_WHOLE_GAME=1 plays a whole game of the solo row from
// its first deal (the row's end by score) as a person, with a save and a
// resume from the main menu, printing its deals and time.
TEST_F(DealX11, AWholeGameFromItsFirstDeal) {
  const char* on = std::getenv("VIVAR_PLAY_WHOLE_GAME");
  if (!on || std::strcmp(on, "1") != 0) GTEST_SKIP() << "set VIVAR_PLAY_WHOLE_GAME=1 to play a whole game";
  ToTheMainMenu();
  ASSERT_NE(nullptr, g_MgrProject);
  g_NetEnabled = 0;
  SoloRecord();
  OpenGame(kVivarOfflineSession);
  ASSERT_TRUE(Shown("MenuGame"));
  Drive d;
  d.shotPrefix = "game";
  d.saveOnce = d.resumeAfterSave = d.useTools = true;
  d.frameLimit = 60 * 60 * 60;
  const auto wallStart = std::chrono::steady_clock::now();
  Play(d);
  ExpectEndSwitch("game_end_x11.png");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("whole game: %d deals (%d counted), %d cards played by the player, %d card clicks, %d Petite bids, "
              "%.1f s of game clock, %.1f s wall\n",
              d.deals, d.countsChecked, d.cardsPlayed, d.cardClicks, d.petiteBids, d.seconds, wall);
  EXPECT_GE(d.deals, 1);
  EXPECT_EQ(d.countsChecked, d.deals);
  EXPECT_EQ(d.resumes, 1);
}

}  // namespace
