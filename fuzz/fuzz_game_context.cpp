// A stored game context as any save store may hold it (another machine's,
// another version's, hand-edited): reading it never runs past a field, the
// checks decide, the language rule takes whatever language number it holds,
// and writing it back gives the same bytes for every field it read.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/context/vivar_language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(VivarContextSize, 0);
  std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  VivarContext context;
  vivar_ContextFromBytes(&context, bytes.data());
  if (!vivar_ContextIsValid(context, "LINUX00:00:00:00:00:00"))
    vivar_ContextSetDefaultsAfterReject(&context, "LINUX00:00:00:00:00:00");
  vivar_ChooseDicoLanguage(&context, VivarSysOther);
  // The chat's nick and display name from the stored nickname.
  char nick[VivarChat::NickLength + 1];
  vivar_ChatNick(nick, context.nickname, 0.5);
  char name[64];
  vivar_ChatDisplayName(name, sizeof name, nick);
  std::vector<uint8_t> again(VivarContextSize);
  vivar_ContextToBytes(context, again.data());
  VivarContext back;
  vivar_ContextFromBytes(&back, again.data());
  std::vector<uint8_t> twice(VivarContextSize);
  vivar_ContextToBytes(back, twice.data());
  if (again != twice) __builtin_trap();
  return 0;
}
