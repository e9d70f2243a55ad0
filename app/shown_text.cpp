/*
 * Writes the text piece by piece, a piece being one byte in its shown form, then closes the quote.
 */
#include "app/shown_text.h"

#include <cstdio>
#include <cstring>

void vrShownText(const char* text, size_t length, size_t shownMost, char* out, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  if (size < 2) {
    if (size) out[0] = 0;
    return;
  }
  size_t n = 0;
  out[n++] = '"';
  const size_t shown = length < shownMost ? length : shownMost;
  for (size_t i = 0; i < shown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char piece[5] = {static_cast<char>(c), 0};
    if (c == '\\') {
      piece[1] = '\\';
    } else if (c < 0x20 || c >= 0x7f) {
      piece[0] = '\\';
      piece[1] = 'x';
      piece[2] = kHex[c >> 4];
      piece[3] = kHex[c & 15];
    }
    const size_t pieceLength = std::strlen(piece);
    // Keeps two bytes free for the closing quote and the null. With size 8, one ESC fits (1 + 4 +
    // 1 = 6), a second does not (5 + 4 + 1 = 10).
    if (n + pieceLength + 1 >= size) break;
    std::memcpy(out + n, piece, pieceLength);
    n += pieceLength;
  }
  out[n] = 0;
  if (shown < length)
    std::snprintf(out + n, size - n, "...\" (%zu characters)", length);
  else
    std::snprintf(out + n, size - n, "\"");
}
