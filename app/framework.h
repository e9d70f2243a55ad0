// The framework's spine: process entry, start-up, the frame step and the
// shutdown. The game is known only through its init and frame callbacks.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "core/files/file_layer.h"
#include "core/framework/system_info.h"
#include "picture/picture.h"

typedef int (*doDivivivizCallback)();

extern doDivivivizCallback g_doDivivivizInitCallback;
extern doDivivivizCallback g_doDivivivizFrameCallback;

enum {
  DODIVIVIVIZ_MAX_ARGS = 256,    // the program path and at most 255 arguments
  DODIVIVIVIZ_PATH_MAX = 260,    // characters of the program path
  VR_EXIT_BAD_OPTION = 2,        // the process status when an option is refused
  VR_EXIT_NO_WINDOW = 3,         // the process status when the window layer cannot start
  VR_DISPLAY_SHOWN = 40,         // bytes of a display name a message shows
};

// Cuts text in place into blank-separated words: pointers from list[1] on,
// at most maxArgs - 1 of them. Returns the argument count (words + 1); the
// caller puts the program path in list[0].
int vrSplitCommandLine(char* text, char** list, int maxArgs);
// The process entry: splits the command line, then runs vrMain; returns
// what vrMain returns.
int WinMain(void* instance, void* previous, char* commandLine, int showFlag);
// Takes the program's own options out of argv (the server host,
// app/server_option.h) and puts them in place; the new argument count, or
// -1 after printing the reason on standard error when one is refused.
int vrTakeProgramOptions(int argc, char** argv);
// The process's arguments as main receives them: our own options are taken
// out of argv first, each argument whole (vrTakeProgramOptions), and the
// rest are joined with blanks into line, the command line WinMain cuts
// again for the engine. False, the reason printed, when an option is refused.
bool vrProgramCommandLine(int argc, char** argv, std::string* line);
// Start-up, the frame loop and the shutdown, which ends the process.
int vrMain(int argc, char** argv);
// Once the first frame is on screen: the sound device's opening, put off by
// the start (sound/layer/vorozu.h), begun on a worker.
void app_AfterFirstFrame();

int doDivivivizUserInit(int argc, char** argv);
// The status the process ends with (0 unless start-up found a fault that
// keeps the game from running).
void doDivivivizSetExitStatus(int status);
int doDivivivizInit();
int doDivivivizSetCallbacks(doDivivivizCallback init, doDivivivizCallback frame);
// Which profile name the arguments give (argv[0] is the program path):
// the name, or null for none.
const char* doDivivivizProfileNameFromArgs(int argc, char** argv);
int doDivivivizMemoryBudget();
int TARGET_GetLibraryNeeds();
int TARGET_InitRasteriser();
int TARGET_InitPictureLib();
int TARGET_InitVorozu();
void doDivivivizCoreInit();
void TARGET_configure();
void doDivivivizFrame();
[[noreturn]] void doDivivivizExit();
[[noreturn]] void doDivivivizShutdown();

// The memory-bank table handed to the bank set-up: a count, then one size
// per bank; beside it the largest bank and its size.
struct doDivivivizBankTable {
  uint32_t count;
  uint32_t size[2];
};
extern doDivivivizBankTable g_doDivivivizBanks;
extern uint32_t g_doDivivivizLargestBank;
extern uint32_t g_doDivivivizLargestBankSize;

// Library records filled by start-up.
struct vadurovParams;
extern picSettings g_doDivivivizPicSettings;
extern vadurovParams g_doDivivivizRenderParams;
extern vrBigFileSettings g_doDivivivizFileSettings;

// What each library start-up gave (1 ready, 0 failed or not started): the
// frame step and the shutdown leave a failed library alone.
struct doDivivivizLibraryState {
  uint8_t rasteriser;
  uint8_t pictureLib;
  uint8_t vorozu;
  uint8_t input;
};
extern doDivivivizLibraryState g_doDivivivizLibraries;
// The system information the library start-up reads, last of its steps.
extern vrSystemInfo g_doDivivivizSystemInfo;
