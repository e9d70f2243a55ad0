// The platform interface the game calls. Other builds of the game fill it
// with store, advertising, analytics and database services; here most of it
// gives fixed answers, the feature switches are kept without effect, and a
// web link opens in the desktop's browser.
#pragma once
#include <cstdint>

// "WIN32" followed by the adapter-address text of the system information,
// cut at 94 characters: the player's identity with the online service.
const char* doDivivivizGetDeviceId();
int doDivivivizIsNetworkAvailable();   // 1
int doDivivivizIsMusicOffRequested();  // 0
int doDivivivizIsAdBlocked();          // 0
int doDivivivizGetConnectionCount();   // 0
int doDivivivizTakeValue();            // the delivered value, then 0; nothing delivers one
int doDivivivizSqlConnect(const char* host, const char* user, const char* password, const char* database,
                          int retries, int port);  // 0: not connected
void doDivivivizSqlDisconnect();
int doDivivivizSqlSelect(const char* table, const char* where);                 // 0
int doDivivivizSqlGetText(const char* column, char* buffer, int size);          // 0
int doDivivivizSqlGetField(const char* column, void* buffer, int a, int b);     // 0
void doDivivivizGameInitHook(int value);
// Opens the link in the browser; 1 when the opener was started.
int doDivivivizOpenURL(const char* link);

// Feature switches: a flag per feature bit 0x1..0x800000 (0x4 and 0x20 each
// set two), and one for 0x1000000. Both return mask & 0x1000000.
uint32_t doDivivivizEnableFeatures(uint32_t mask);
uint32_t doDivivivizDisableFeatures(uint32_t mask);
// The flag of 0x8 or of 0x80..0x1000 by exact value; otherwise that of the
// first of 0x2000, 0x4000, 0x80000, 0x8000, 0x20000, 0x40000, 0x10000 set in
// the argument; else 0.
int doDivivivizIsEnabled(uint32_t feature);
// Key texts: ids 0x4 and 0x40 take two texts, single ids 0x80..0x800000
// one (a null text empties its buffer). 1 for id 0x4, else 0.
enum { DODIVIVIVIZ_FEATURE_KEY_MAX = 128 };
int doDivivivizSetFeatureKeys(uint32_t id, const char* text1, const char* text2);
// The stored key text (which = 0 or 1); "" for ids without keys.
const char* doDivivivizGetFeatureKey(uint32_t id, int which);
int doDivivivizSetFeatureParamA(uint32_t id, int number);  // 1 for ids below 0x1000000
int doDivivivizSetFeatureParamB(uint32_t id, int number);
int doDivivivizGetFeatureParamA();
int doDivivivizGetFeatureParamB();

typedef void (*doDivivivizEventCallback)(int event);
void doDivivivizSetClickCallback(doDivivivizEventCallback callback);
void doDivivivizSetEventCallbackB(doDivivivizEventCallback callback);
// Count the events 2, 4 and 16384 (one counter each per set) and hand each
// event to the click callback (A) or, for an enabled feature, to callback B.
void doDivivivizCountEventA(int event);
void doDivivivizCountEventB(int event);
// The counter of event 2, 4 or 16384 in set 0 (A) or 1 (B); 0 otherwise.
uint32_t doDivivivizGetEventCount(int set, int event);
// Clears the callbacks and counters (done at start-up).
void doDivivivizClearEvents();

// The shown state of feature 2, 4, 8, 16 or 32; 1 for those ids, else 0.
int doDivivivizShowFeature(uint32_t id);
int doDivivivizHideFeature(uint32_t id);
int doDivivivizIsFeatureShown(uint32_t id);
