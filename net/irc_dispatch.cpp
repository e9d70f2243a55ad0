// Splitting a received line and handing it to its callback.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/irc_client.h"
#include "net/irc_replies.h"

namespace {
// Index 14, the slot where both splitters stop advancing.
const int kLastSlot = IrcLineBuffer::SlotCount - 1;

// The slot must already be terminated, which Clear ensures. Characters past the 509th are dropped.
void Append(char* slot, char c) {
  size_t n = std::strlen(slot);
  if (n + 1 < IrcLineBuffer::TextSize) {
    slot[n] = c;
    slot[n + 1] = 0;
  }
}

void CopyRaw(IrcLineBuffer* record, const char* line, size_t size) {
  size_t n = strnlen(line, size);
  // Cut to 511 characters, so raw is always terminated and the splitters can walk it to the zero.
  if (n >= sizeof record->raw) n = sizeof record->raw - 1;
  std::memcpy(record->raw, line, n);
  record->raw[n] = 0;
}

// The command slot read as a decimal number, 0 when it is not one.
int NumberOf(const char* text) {
  // Base 10 keeps leading zeros harmless: "001" gives 1, and a word such as "PRIVMSG" gives 0. The
  // range test comes before the narrowing to int.
  long n = std::strtol(text, nullptr, 10);
  if (n > 99999 || n < -99999) return 0;
  return static_cast<int>(n);
}

// The text after the slot's first character (its colon).
const char* AfterColon(const char* slot) { return slot[0] ? slot + 1 : slot; }

// Numerics whose last parameter runs to the end of the line.
bool TakesRestOfLine(int number) {
  if (number >= RPL_WELCOME && number <= RPL_BOUNCE) return true;
  switch (number) {
    case RPL_LISTSTART: case RPL_LIST: case RPL_LISTEND: case RPL_NOTOPIC: case RPL_TOPIC:
    case RPL_NAMREPLY: case RPL_INFO: case RPL_MOTD: case RPL_ENDOFINFO: case RPL_MOTDSTART:
    case RPL_ENDOFMOTD: case RPL_YOUREOPER: case RPL_REHASHING: case RPL_YOURESERVICE:
    case RPL_TIME: case RPL_USERSSTART: case RPL_USERS: case RPL_ENDOFUSERS: case RPL_NOUSERS:
      return true;
    default:
      return false;
  }
}

// The channel of a topic reply: the text before the first ':' less the
// blank in front of it (the whole text, trimmed, when there is no ':').
void TopicChannel(const char* text, char* channel, size_t size) {
  // For "#chess :Welcome" the colon is at 7, so n becomes 6 and the channel is "#chess".
  const char* colon = std::strchr(text, ':');
  size_t n;
  if (colon) {
    n = static_cast<size_t>(colon - text);
    n = n > 0 ? n - 1 : 0;
  } else {
    n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\r')) --n;
  }
  if (n >= size) n = size - 1;
  std::memcpy(channel, text, n);
  channel[n] = 0;
}
}  // namespace

// Prepares the record for HandlePing: the command is what stands before the first ':', the slots
// are the blank-separated words from that colon on. "PING :abc" gives command "PING" and slot 0
// ":abc".
bool IrcClient::ParseLine(const char* line, size_t size, IrcLineBuffer* record) {
  record->Clear();
  CopyRaw(record, line, size);
  const char* text = record->raw;
  const char* colon = std::strchr(text, ':');
  if (colon) {
    int slot = 0;
    record->count = 1;
    for (const char* p = colon; *p; ++p) {
      if (*p == ' ') {
        if (slot < kLastSlot) {
          ++slot;
          record->count = slot + 1;
        } else {
          // Beyond the fifteenth word the last slot starts over, so it ends with the line's final
          // word.
          record->slots[kLastSlot][0] = 0;
        }
        continue;
      }
      Append(record->slots[slot], *p);
    }
  }
  size_t n;
  if (colon && colon != text) {
    // One less than the colon's position, to leave out the blank before it.
    n = static_cast<size_t>(colon - text) - 1;
  } else {
    // Without a colon, or with one in front, the first four characters serve as the command; a
    // bare "PING" is still recognised this way.
    n = strnlen(text, 4);
  }
  if (n >= sizeof record->command) n = sizeof record->command - 1;
  std::memcpy(record->command, text, n);
  record->command[n] = 0;
  return true;
}

bool IrcClient::HandlePing(IrcLineBuffer* record) {
  if (std::strcmp(record->command, "PING") == 0) {
    // Slot 0 still has its colon, so the token goes back just as it came.
    SendFormatted("PONG %s", record->slots[0]);
    OnPing();
  } else if (std::strcmp(record->command, "NOTICE AUTH") == 0) {
    char text[500];
    text[0] = 0;
    // 13 is the length of "NOTICE AUTH :", so the copy starts at the message itself.
    if (std::strlen(record->raw) > 13) std::snprintf(text, sizeof text, "%s", record->raw + 13);
    size_t n = std::strlen(text);
    // Drops the last character, normally the carriage return that TakeLine leaves in front of the
    // line feed.
    if (n > 0) text[n - 1] = 0;
    OnNoticeAuth(text);
  }
  return true;
}

// Splits a line that starts with a sender and calls the matching callback. ":ann!a@host PRIVMSG #x
// :hi there" gives slots "ann", "PRIVMSG", "#x" and ":hi there". Lines without the leading ':'
// count as handled, since HandlePing has already seen them.
bool IrcClient::Dispatch(const char* line, size_t size, IrcLineBuffer* record) {
  record->Clear();
  CopyRaw(record, line, size);
  const char* text = record->raw;
  if (text[0] != ':') return true;

  int slot = 0;
  record->count = 1;
  bool skippingPrefix = false;
  bool restOfLine = false;
  for (const char* p = text + 1; *p; ++p) {
    char c = *p;
    if (skippingPrefix) {
      if (c == ' ') {
        skippingPrefix = false;
        slot = 1;
        record->count = 2;
      }
      continue;
    }
    if (restOfLine) {
      Append(record->slots[3], c);
      continue;
    }
    // Only in the sender: what follows '!' is skipped up to the blank, leaving the nick. A server
    // name without '!' ends at its blank through the ordinary split.
    if (slot == 0 && c == '!') {
      skippingPrefix = true;
      continue;
    }
    if (c == ' ') {
      if (slot < kLastSlot) {
        ++slot;
        record->count = slot + 1;
      } else {
        Append(record->slots[kLastSlot], c);
      }
      continue;
    }
    // By the first character of slot 3 the command in slot 1 is complete, so the choice can be
    // made here. An error numeric is reported at once and ends the line.
    if (slot == 3) {
      int number = NumberOf(record->slots[1]);
      char error[64];
      if (ErrorText(number, error, sizeof error)) {
        OnErrorMessage(number, error);
        return true;
      }
      // From here on blanks are kept, so a message of several words stays whole in slot 3 instead
      // of spreading over the later slots.
      if (TakesRestOfLine(number) || std::strcmp(record->slots[1], "PRIVMSG") == 0 ||
          std::strcmp(record->slots[1], "NOTICE") == 0)
        restOfLine = true;
    }
    Append(record->slots[slot], c);
  }

  const char* third = record->slots[3];
  int number = NumberOf(record->slots[1]);
  switch (number) {
    case RPL_WELCOME: case RPL_YOURHOST: case RPL_CREATED: case RPL_MYINFO: case RPL_BOUNCE:
    case RPL_MOTD: case RPL_YOUREOPER: case RPL_REHASHING: case RPL_YOURESERVICE: case RPL_TIME:
      OnMOTD(AfterColon(third));
      break;
    case RPL_LISTSTART: OnListStart(third); break;
    case RPL_LIST: OnList(third); break;
    case RPL_LISTEND: OnListEnd(AfterColon(third)); break;
    case RPL_NOTOPIC:
    case RPL_TOPIC: {
      // Slot 3 holds both channel and topic for these replies: "#chess :Welcome" is split here
      // into "#chess" and "Welcome".
      char channel[IrcLineBuffer::TextSize];
      TopicChannel(third, channel, sizeof channel);
      if (number == RPL_NOTOPIC) {
        OnNoTopic(channel);
      } else {
        const char* colon = std::strchr(third, ':');
        OnTopic(channel, colon ? colon + 1 : "");
      }
      break;
    }
    case RPL_INFO: OnInfo(AfterColon(third)); break;
    case RPL_ENDOFINFO: OnEndOfInfo(AfterColon(third)); break;
    case RPL_MOTDSTART: OnMOTDStart(AfterColon(third)); break;
    case RPL_ENDOFMOTD: OnMOTDEnd(AfterColon(third)); break;
    case RPL_USERSSTART: OnUsersStart(AfterColon(third)); break;
    case RPL_USERS: OnUsers(AfterColon(third)); break;
    case RPL_ENDOFUSERS: OnUsersEnd(AfterColon(third)); break;
    case RPL_NOUSERS: OnNoUsers(AfterColon(third)); break;
    default: break;  // RPL_NAMREPLY and the rest call nothing
  }
  // Named commands read as number 0 and are told apart here by their text. Slot 0 is the sender's
  // nick, and the colon before the message is removed.
  if (std::strcmp(record->slots[1], "PRIVMSG") == 0) {
    OnChannelMessage(record->slots[0], AfterColon(third));
  } else if (std::strcmp(record->slots[1], "NOTICE") == 0) {
    OnNotice(record->slots[0], AfterColon(third));
  }
  return true;
}
