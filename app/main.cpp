// The program: its own options read from the argument vector, the other
// arguments joined into one command line as the framework takes it, and the
// game's window layer back end.
#include <cstring>
#include <string>

#include "app/framework.h"
#include "core/framework/start_trace.h"
#include "menus/menus_classes.h"
#include "platform/sound/sound_library_quiet.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"

int main(int argc, char** argv) {
  // Process start to here: loading, relocation and static initialisers.
  vrStartTrace("program entered");
  // Before the GL driver's thread reads the environment.
  vrSoundQuietEnvironment();
  static std::string text;
  if (!vrProgramCommandLine(argc, argv, &text)) return VR_EXIT_BAD_OPTION;
  glfw_SetBackend(glfw_X11Backend());
  menus_RegisterScreens();
  return WinMain(nullptr, nullptr, &text[0], 1);
}
