#include "core/framework/platform_services.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/framework/system_info.h"
#include "platform/window/glfw.h"
#include "platform/posix/host_open_url.h"

namespace {
enum : uint32_t { kOwnFlag = 0x1000000 };
const int kEvents[3] = {2, 4, 16384};

struct FeatureState {
  uint8_t flag[24] = {};      // bits 0x1 .. 0x800000
  uint8_t secondFlag[2] = {};  // the extra flags of 0x4 and 0x20
  uint8_t ownFlag = 0;         // 0x1000000
  char keys[24][2][DODIVIVIVIZ_FEATURE_KEY_MAX] = {};
  int paramA = 0, paramB = 0;
  doDivivivizEventCallback click = nullptr, eventB = nullptr;
  uint32_t counts[2][3] = {};
  uint8_t shown[5] = {};  // features 2, 4, 8, 16, 32
  int takenValue = 0;
};
FeatureState g_Features;

int BitIndex(uint32_t id) {
  if (id == 0 || (id & (id - 1)) != 0) return -1;
  int i = 0;
  while (!(id & 1)) id >>= 1, ++i;
  return i;
}

void SetFlags(uint32_t mask, uint8_t value) {
  FeatureState& f = g_Features;
  for (int i = 0; i < 24; ++i)
    if (mask & (1u << i)) f.flag[i] = value;
  if (mask & 0x4) f.secondFlag[0] = value;
  if (mask & 0x20) f.secondFlag[1] = value;
  if (mask & kOwnFlag) f.ownFlag = value;
}

int ShownIndex(uint32_t id) {
  switch (id) {
    case 2: return 0;
    case 4: return 1;
    case 8: return 2;
    case 16: return 3;
    case 32: return 4;
    default: return -1;
  }
}

int EventIndex(int event) {
  for (int i = 0; i < 3; ++i)
    if (kEvents[i] == event) return i;
  return -1;
}

void CopyKey(char* out, const char* text) {
  std::snprintf(out, DODIVIVIVIZ_FEATURE_KEY_MAX, "%s", text ? text : "");
}
}  // namespace

const char* doDivivivizGetDeviceId() {
  static char id[95];
  vrSystemInfo info;
  vrGetSystemInfo(&info);
  std::snprintf(id, sizeof id, "WIN32%s", info.macAddress);
  return id;
}

int doDivivivizIsNetworkAvailable() { return 1; }
int doDivivivizIsMusicOffRequested() { return 0; }
int doDivivivizIsAdBlocked() {
  (void)glfwGetTime();
  return 0;
}
int doDivivivizGetConnectionCount() { return 0; }
int doDivivivizTakeValue() {
  const int v = g_Features.takenValue;
  g_Features.takenValue = 0;
  return v;
}
int doDivivivizSqlConnect(const char*, const char*, const char*, const char*, int, int) { return 0; }
void doDivivivizSqlDisconnect() {}
int doDivivivizSqlSelect(const char*, const char*) { return 0; }
int doDivivivizSqlGetText(const char*, char*, int) { return 0; }
int doDivivivizSqlGetField(const char*, void*, int, int) { return 0; }
void doDivivivizGameInitHook(int) {}
int doDivivivizOpenURL(const char* link) { return host_OpenUrl(link); }

uint32_t doDivivivizEnableFeatures(uint32_t mask) {
  SetFlags(mask, 1);
  return mask & kOwnFlag;
}

uint32_t doDivivivizDisableFeatures(uint32_t mask) {
  SetFlags(mask, 0);
  return mask & kOwnFlag;
}

int doDivivivizIsEnabled(uint32_t feature) {
  const FeatureState& f = g_Features;
  if (feature == 0x8 || (feature >= 0x80 && feature <= 0x1000 && BitIndex(feature) >= 0))
    return f.flag[BitIndex(feature)];
  for (uint32_t bit : {0x2000u, 0x4000u, 0x80000u, 0x8000u, 0x20000u, 0x40000u, 0x10000u})
    if (feature & bit) return f.flag[BitIndex(bit)];
  return 0;
}

int doDivivivizSetFeatureKeys(uint32_t id, const char* text1, const char* text2) {
  FeatureState& f = g_Features;
  const int i = BitIndex(id);
  if (id == 0x4 || id == 0x40) {
    CopyKey(f.keys[i][0], text1);
    CopyKey(f.keys[i][1], text2);
  } else if (id >= 0x80 && id <= 0x800000 && i >= 0) {
    CopyKey(f.keys[i][0], text1);
  }
  return id == 0x4;
}

const char* doDivivivizGetFeatureKey(uint32_t id, int which) {
  const int i = BitIndex(id);
  if (i < 0 || i >= 24 || which < 0 || which > 1) return "";
  return g_Features.keys[i][which];
}

int doDivivivizSetFeatureParamA(uint32_t id, int number) {
  if (id >= kOwnFlag) return 0;
  g_Features.paramA = number;
  return 1;
}

int doDivivivizSetFeatureParamB(uint32_t id, int number) {
  if (id >= kOwnFlag) return 0;
  g_Features.paramB = number;
  return 1;
}

int doDivivivizGetFeatureParamA() { return g_Features.paramA; }
int doDivivivizGetFeatureParamB() { return g_Features.paramB; }

void doDivivivizSetClickCallback(doDivivivizEventCallback callback) { g_Features.click = callback; }
void doDivivivizSetEventCallbackB(doDivivivizEventCallback callback) { g_Features.eventB = callback; }

void doDivivivizCountEventA(int event) {
  FeatureState& f = g_Features;
  const int i = EventIndex(event);
  if (i >= 0) ++f.counts[0][i];
  if (f.click) f.click(event);
}

void doDivivivizCountEventB(int event) {
  FeatureState& f = g_Features;
  const int i = EventIndex(event);
  if (i >= 0) ++f.counts[1][i];
  const int bit = event > 0 ? BitIndex(static_cast<uint32_t>(event)) : -1;
  if (f.eventB && bit >= 0 && bit < 24 && f.flag[bit]) f.eventB(event);
}

uint32_t doDivivivizGetEventCount(int set, int event) {
  const int i = EventIndex(event);
  return (set == 0 || set == 1) && i >= 0 ? g_Features.counts[set][i] : 0;
}

void doDivivivizClearEvents() {
  FeatureState& f = g_Features;
  f.click = f.eventB = nullptr;
  std::memset(f.counts, 0, sizeof f.counts);
}

int doDivivivizShowFeature(uint32_t id) {
  const int i = ShownIndex(id);
  if (i < 0) return 0;
  g_Features.shown[i] = 1;
  return 1;
}

int doDivivivizHideFeature(uint32_t id) {
  const int i = ShownIndex(id);
  if (i < 0) return 0;
  g_Features.shown[i] = 0;
  return 1;
}

int doDivivivizIsFeatureShown(uint32_t id) {
  const int i = ShownIndex(id);
  return i >= 0 ? g_Features.shown[i] : 0;
}
