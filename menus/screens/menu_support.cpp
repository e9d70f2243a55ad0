/*
 * Holds the donation and support pages, which share MenuSupportPage for building, leaving and
 * releasing their items. Each Create describes its page in a Layout and passes it to Build.
 * MenuSupport adds a timed pause: Update feeds the elapsed time to menus_SupportFrame, whose
 * result drives the countdown, the Ok button and the support click. The clock behind it can be
 * replaced or sped up for tests through the two functions below.
 */
#include "menus/screens/menu_support.h"

#include <cstdio>
#include <cstring>

#include "core/framework/framework_input.h"
#include "core/framework/platform_services.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/service_texts.h"
#include "game/stats/player_stats.h"
#include "menus/screens/menu_error.h"
#include "menus/screens/screen_kit.h"
#include "menus/screens/test_report.h"
#include "menus/support/support_clock.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"
#include "scene/task/task_messages.h"
#include "scene/text/text_item.h"

namespace {
double s_Rate = 1.0;
// Scales the whole time since GLFW started, not just the pause. At rate 10, a pause of 29 seconds
// passes in 2.9 real seconds.
double GlfwClock() { return glfwGetTime() * s_Rate; }
double (*s_Clock)() = &GlfwClock;
enum { FeatureSupportBanner = 8 };
}  // namespace

// Null brings back the default clock. A clock set here is read as it is, without the rate.
void menus_SetSupportClock(double (*clock)()) { s_Clock = clock ? clock : &GlfwClock; }
// Set the rate before the support page opens: going from 1 to 2 when GLFW reads 100 s moves the
// clock to 200 s at once, and a running pause would count that as elapsed time.
void menus_SetSupportClockRate(double rate) { s_Rate = rate > 0.0 ? rate : 1.0; }

MenuSupportPage::MenuSupportPage(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params),
      m_Backdrop(nullptr), m_Text(nullptr), m_Ok(nullptr), m_DonateButton(nullptr), m_Create(0), m_Flag(0) {}

// Makes the items for the orientation the window has now; index 0 is portrait and 1 landscape, for
// places and text scale alike. Without a donateName, m_DonateButton keeps the null from the
// constructor.
void MenuSupportPage::Build(const Layout& l) {
  const int o = menus_Landscape() ? 1 : 0;
  m_Backdrop = menus_MakeBackdrop(this);
  const VivarSupportPagePlaces& at = l.places[o];
  m_Ok = menus_MakeTextButton(this, "VivarMainButton", "Ok", l.okText, VivarScreenCentreX, at.okY);
  m_Text = menus_MakeFiraText(this, l.textName, VivarScreenCentreX, at.textY, l.textScale[o], 2, 2, nullptr);
  if (m_Text) {
    m_Text->SetZoneSize(1650, 2000);
    menus_ShowText(m_Text, l.textKey);
  }
  if (l.donateName) {
    m_DonateButton = menus_MakeIconButton(this, l.donateName, "paypal", VivarScreenCentreX, at.donateY);
    if (m_DonateButton) gui_SetItemActive(m_DonateButton, 1);
  }
  m_Flag = 0;
}

// Only the lobby gets "Create" as a parameter; the creation screen is opened without any.
void MenuSupportPage::GoOnline() {
  if (m_Create != 0) {
    menus_Trace("\nto MenuCreation\n");
    menus_GoTo(this, "MenuCreation");
  } else {
    menus_Trace("\nto MenuLobby, Create = 0\n");
    menus_SwitchWithInt(this, "MenuLobby", "Create", 0);
  }
}

void MenuSupportPage::Donate() {
  menus_Bip();
  doDivivivizOpenURL(g_DonateLink);
}

void MenuSupportPage::Stop() {
  menus_Release(this, &m_Backdrop);
  menus_ReleaseAs(this, &m_Text);
  menus_Release(this, &m_Ok);
  menus_Release(this, &m_DonateButton);
  MenuBase::Stop();
}

MenuSupport::MenuSupport(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuSupportPage(creator, name, params),
      m_Countdown(nullptr),
      m_Counted(0),
      m_StartTime(0.0),
      m_Reported(),
      m_OkWasShown(false) {}

bool MenuSupport::Create(int restart) {
  menus_Trace("\nMenu Support\n");
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_SetMainViewFlag(0);
  if (restart) return true;
  Build({"TR159", VivarSupportPlaces, "Support", "TR221", {1.6f, 1.8f}, "Support"});
  // Ok stays off until Update finds the pause over, which is what holds the player on the page.
  if (m_Ok) gui_SetItemActive(m_Ok, 0);
  const int o = menus_Landscape() ? 1 : 0;
  const float scale[2] = {1.6f, 1.2f};
  m_Countdown =
      menus_MakeFiraText(this, "Mobile", VivarScreenCentreX, VivarSupportCountdownY[o], scale[o], 2, 2, nullptr);
  if (m_Countdown) m_Countdown->SetZoneSize(1650, 2000);
  // A missing parameter counts as 0, which makes Ok lead to the lobby.
  m_Create = gui_GetItemParamInt(this, "Create", 0);
  m_Counted = 0;
  // Read after the items are made, so the time spent building them does not shorten the visible
  // pause.
  m_StartTime = s_Clock();
  m_Reported[0] = 0;
  m_OkWasShown = false;
  return true;
}

void MenuSupport::Report(const MenuSupportFrame& f) {
  if (!menus_TestReportOn()) return;
  // A release read this frame met the Ok as the last frame left it.
  if (g_InputDevices[0].released & ZOV_INPUT_POINTER_BIT)
    menus_TestReport("support release read, %s", m_OkWasShown ? "Ok shown" : "in the pause");
  // Compares with the text last reported, so a countdown that stays the same for 60 frames gives
  // one report. Create empties m_Reported to let the first text through.
  if (std::strcmp(f.countdown, m_Reported) != 0 && !f.okShown) {
    std::snprintf(m_Reported, sizeof m_Reported, "%s", f.countdown);
    menus_TestReport("support countdown %s", f.countdown);
  }
  if (f.countNow) menus_TestReport("support counted at %s", f.countdown);
  if (f.okShown && !m_OkWasShown) menus_TestReport("support Ok shown");
  // Updated last, because the tests above need the state of the frame before: the release test to
  // name what the player saw, the Ok test to report its appearance once.
  m_OkWasShown = f.okShown;
}

// Takes one decision from the clock per frame and applies it to the items, so countdown and Ok
// swap in the same frame. m_Counted is passed by address to carry the counting state from frame to
// frame.
int MenuSupport::Update() {
  MenuSupportFrame f = menus_SupportFrame(s_Clock() - m_StartTime, &m_Counted);
  Report(f);
  if (m_Ok) gui_SetItemActive(m_Ok, f.okShown ? 1 : 0);
  if (m_Countdown) gui_SetItemNodeActive(m_Countdown, f.okShown ? 0 : 1);
  if (f.countNow) {
    if (g_NetEnabled) menus_SupportSendClick(vivar_NetServiceHost(), g_VivarContext.playerId);
    // Set even when the network is off and nothing was sent; the main menu reads it as the clicked
    // state of its next decision.
    g_AdClicked[1] = 1;
  }
  if (m_Countdown) m_Countdown->Layout(f.countdown, false);
  return MenuBase::Update();
}

// The early return on null keeps a null button from matching an item that was not made.
int MenuSupport::OnButton(zov_cTask* button) {
  if (!button) return 1;
  if (button == m_Ok) GoOnline();
  else if (button == m_DonateButton) Donate();
  return 1;
}

// The banner and the countdown belong to this page alone; the shared items are left to
// MenuSupportPage::Stop.
void MenuSupport::Stop() {
  doDivivivizHideFeature(FeatureSupportBanner);
  menus_ReleaseAs(this, &m_Countdown);
  MenuSupportPage::Stop();
}

bool MenuAdblocker::Create(int restart) {
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_SetMainViewFlag(0);
  if (restart) return true;
  // The null at the end asks for no donation button. Ok is not switched off here, so this page has
  // no pause.
  Build({"TR017", VivarAdblockerPlaces, "Adblocker", "TR220", {1.6f, 1.2f}, nullptr});
  m_Create = gui_GetItemParamInt(this, "Create", 0);
  return true;
}

int MenuAdblocker::OnButton(zov_cTask* button) {
  if (button && button == m_Ok) GoOnline();
  return 1;
}

bool MenuDonate::Create(int restart) {
  menus_Trace("\nMenu Donate\n");
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_SetMainViewFlag(0);
  if (restart) return true;
  Build({"TR165", VivarDonatePlaces, "Donate", "TR221", {1.6f, 1.8f}, "Donate"});
  return true;
}

int MenuDonate::Update() {
  g_VivarChat.Poll();
  return MenuBase::Update();
}

// Unlike the support page, Ok leads back to the main menu and "Create" plays no part.
int MenuDonate::OnButton(zov_cTask* button) {
  if (!button) return 1;
  if (button == m_Ok) menus_GoTo(this, "MenuPrincipal");
  else if (button == m_DonateButton) Donate();
  return 1;
}

// Calls MenuBase::Create directly, because going through MenuDonate::Create would build a first
// set of items whose pointers the second Build would overwrite. Update and OnButton still come
// from MenuDonate.
bool MenuMobile::Create(int restart) {
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_SetMainViewFlag(0);
  if (restart) return true;
  Build({"TR159", VivarMobilePlaces, "Mobile", "TR212", {1.6f, 1.8f}, "Mobile"});
  // Placed after the restart test, so a restart of the page does not ask for the deletion again.
  menus_DeleteOwnTable();
  return true;
}
