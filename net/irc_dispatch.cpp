// Splitting a received line and handing it to its callback.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "net/irc_client.h"

namespace {
const int kLastSlot = IrcLineBuffer::SlotCount - 1;

void Append(char* slot, char c) {
  size_t n = std::strlen(slot);
  if (n + 1 < IrcLineBuffer::TextSize) {
    slot[n] = c;
    slot[n + 1] = 0;
  }
}

void CopyRaw(IrcLineBuffer* record, const char* line, size_t size) {
  size_t n = strnlen(line, size);
  if (n >= sizeof record->raw) n = sizeof record->raw - 1;
  std::memcpy(record->raw, line, n);
  record->raw[n] = 0;
}

// The command slot read as a decimal number, 0 when it is not one.
int NumberOf(const char* text) {
  long n = std::strtol(text, nullptr, 10);
  if (n > 99999 || n < -99999) return 0;
  return static_cast<int>(n);
}

// The text after the slot's first character (its colon).
const char* AfterColon(const char* slot) { return slot[0] ? slot + 1 : slot; }

// Numerics whose last parameter runs to the end of the line.
bool TakesRestOfLine(int number) {
  if (number >= 1 && number <= 5) return true;
  switch (number) {
    case 321: case 322: case 323: case 331: case 332: case 353: case 371: case 372: case 374:
    case 375: case 376: case 381: case 382: case 383: case 391: case 392: case 393: case 394:
    case 395:
      return true;
    default:
      return false;
  }
}

// The channel of a topic reply: the text before the first ':' less the
// blank in front of it (the whole text, trimmed, when there is no ':').
void TopicChannel(const char* text, char* channel, size_t size) {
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
          record->slots[kLastSlot][0] = 0;
        }
        continue;
      }
      Append(record->slots[slot], *p);
    }
  }
  size_t n;
  if (colon && colon != text) {
    n = static_cast<size_t>(colon - text) - 1;
  } else {
    n = strnlen(text, 4);
  }
  if (n >= sizeof record->command) n = sizeof record->command - 1;
  std::memcpy(record->command, text, n);
  record->command[n] = 0;
  return true;
}

bool IrcClient::HandlePing(IrcLineBuffer* record) {
  if (std::strcmp(record->command, "PING") == 0) {
    SendFormatted("PONG %s", record->slots[0]);
    OnPing();
  } else if (std::strcmp(record->command, "NOTICE AUTH") == 0) {
    char text[500];
    text[0] = 0;
    if (std::strlen(record->raw) > 13) std::snprintf(text, sizeof text, "%s", record->raw + 13);
    size_t n = std::strlen(text);
    if (n > 0) text[n - 1] = 0;
    OnNoticeAuth(text);
  }
  return true;
}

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
    if (slot == 3) {
      int number = NumberOf(record->slots[1]);
      char error[64];
      if (ErrorText(number, error, sizeof error)) {
        OnErrorMessage(number, error);
        return true;
      }
      if (TakesRestOfLine(number) || std::strcmp(record->slots[1], "PRIVMSG") == 0 ||
          std::strcmp(record->slots[1], "NOTICE") == 0)
        restOfLine = true;
    }
    Append(record->slots[slot], c);
  }

  const char* third = record->slots[3];
  int number = NumberOf(record->slots[1]);
  switch (number) {
    case 1: case 2: case 3: case 4: case 5: case 372: case 381: case 382: case 383: case 391:
      OnMOTD(AfterColon(third));
      break;
    case 321: OnListStart(third); break;
    case 322: OnList(third); break;
    case 323: OnListEnd(AfterColon(third)); break;
    case 331:
    case 332: {
      char channel[IrcLineBuffer::TextSize];
      TopicChannel(third, channel, sizeof channel);
      if (number == 331) {
        OnNoTopic(channel);
      } else {
        const char* colon = std::strchr(third, ':');
        OnTopic(channel, colon ? colon + 1 : "");
      }
      break;
    }
    case 371: OnInfo(AfterColon(third)); break;
    case 374: OnEndOfInfo(AfterColon(third)); break;
    case 375: OnMOTDStart(AfterColon(third)); break;
    case 376: OnMOTDEnd(AfterColon(third)); break;
    case 392: OnUsersStart(AfterColon(third)); break;
    case 393: OnUsers(AfterColon(third)); break;
    case 394: OnUsersEnd(AfterColon(third)); break;
    case 395: OnNoUsers(AfterColon(third)); break;
    default: break;
  }
  if (std::strcmp(record->slots[1], "PRIVMSG") == 0) {
    OnChannelMessage(record->slots[0], AfterColon(third));
  } else if (std::strcmp(record->slots[1], "NOTICE") == 0) {
    OnNotice(record->slots[0], AfterColon(third));
  }
  return true;
}
