// Feeds arbitrary server lines to the chat client's line handling: the PING
// pre-parse, the PING/NOTICE AUTH handling and the dispatch to callbacks.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "net/irc_client.h"

namespace {
// Callbacks that only touch their texts, so that a bad pointer shows.
class QuietClient : public IrcClient {
 public:
  size_t seen = 0;
  void Log(const char*, const char*, ...) override {}
  void Touch(const char* t) { seen += std::strlen(t); }
  void OnChannelMessage(const char* n, const char* t) override { Touch(n), Touch(t); }
  void OnNotice(const char* s, const char* t) override { Touch(s), Touch(t); }
  void OnErrorMessage(int, const char* t) override { Touch(t); }
  void OnNoticeAuth(const char* t) override { Touch(t); }
  void OnMOTDStart(const char* t) override { Touch(t); }
  void OnMOTD(const char* t) override { Touch(t); }
  void OnMOTDEnd(const char* t) override { Touch(t); }
  void OnListStart(const char* t) override { Touch(t); }
  void OnList(const char* t) override { Touch(t); }
  void OnListEnd(const char* t) override { Touch(t); }
  void OnUsersStart(const char* t) override { Touch(t); }
  void OnUsers(const char* t) override { Touch(t); }
  void OnNoUsers(const char* t) override { Touch(t); }
  void OnUsersEnd(const char* t) override { Touch(t); }
  void OnNoTopic(const char* c) override { Touch(c); }
  void OnTopic(const char* c, const char* t) override { Touch(c), Touch(t); }
  void OnInfo(const char* t) override { Touch(t); }
  void OnEndOfInfo(const char* t) override { Touch(t); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietClient client;
  // One line as the poll hands it over: at most 511 bytes, zero-terminated.
  char line[IrcClient::LineSize];
  size_t n = size < sizeof line - 1 ? size : sizeof line - 1;
  std::memcpy(line, data, n);
  line[n] = 0;
  IrcLineBuffer record;
  client.ParseLine(line, sizeof line, &record);
  client.HandlePing(&record);
  client.Dispatch(line, sizeof line, &record);
  // The same bytes given with a smaller size than the text.
  client.Dispatch(line, n / 2 + 1, &record);
  return 0;
}
