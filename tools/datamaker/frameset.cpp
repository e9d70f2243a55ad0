// Frame-set pages and descriptions.
#include "tools/datamaker/frameset.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdio>

#include "tools/paramfile/param_writer.h"

namespace datamaker {
namespace {
// Packs a set of frames onto one page and writes it as a PNG and a binary description.
// WriteFrameSet drives the work: PackFrames tries page widths through Shelve, the pixels are
// copied to the places found, and FrameSetDescription records those places. Frames, places and
// sprite records share one order, so an index means the same frame in all three. Both files go to
// disk through WriteBytes.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so the value is little-endian: 0x00010002 becomes 02 00 01 00.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Rows of frames left to right on a page of the given width; the height used.
bool Shelve(const std::vector<Frame>& frames, int width, std::vector<Placed>* placed, int* used) {
  placed->clear();
  int x = 0, y = 0, rowHeight = 0;
  for (const Frame& f : frames) {
    int w = f.picture.Width(), h = f.picture.Height();
    if (w > width) return false;
    // The padding after a frame is not counted here, so a frame may end flush with the page's
    // right edge. A frame at x = 0 never wraps, as wider ones were refused above.
    if (x + w > width) {
      x = 0;
      y += rowHeight + kFramePadding;
      rowHeight = 0;
    }
    Placed p;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    p.hotX = f.hotX;
    p.hotY = f.hotY;
    placed->push_back(p);
    x += w + kFramePadding;
    // The tallest frame sets the row's height, so the next row clears every frame in this one.
    if (h > rowHeight) rowHeight = h;
  }
  *used = y + rowHeight;
  return true;
}
}  // namespace

// The hotspot is read before the picture is moved away. Odd sizes round down: a width of 75 gives
// 37.
Frame Centred(Canvas picture) {
  Frame f;
  f.hotX = picture.Width() / 2;
  f.hotY = picture.Height() / 2;
  f.picture = std::move(picture);
  return f;
}

bool PackFrames(const std::vector<Frame>& frames, int* pageWidth, int* pageHeight, std::vector<Placed>* placed) {
  // The page of least area wins; widths and heights are powers of two so
  // that every renderer path takes the page as it is.
  long best = -1;
  // A separate list, so that a width that fails or loses leaves the best placement so far
  // untouched.
  std::vector<Placed> trial;
  for (int w = 16; w <= kMaxPageSize; w *= 2) {
    int used = 0;
    if (!Shelve(frames, w, &trial, &used)) continue;
    int h = 16;
    while (h < used) h *= 2;
    if (h > kMaxPageSize) continue;
    // Ties need a strictly shorter long side: 128 x 128 replaces 64 x 256, but 128 x 64 does not
    // replace 64 x 128.
    long area = static_cast<long>(w) * h;
    // Of two pages of one area, the squarer one.
    if (best < 0 || area < best || (area == best && std::max(w, h) < std::max(*pageWidth, *pageHeight))) {
      best = area;
      *pageWidth = w;
      *pageHeight = h;
      *placed = trial;
    }
  }
  // When no width fits, this is false and the outputs are as the caller left them.
  return best > 0;
}

bool FrameSetDescription(const std::string& pictureName, const std::vector<Placed>& placed,
                         std::vector<uint8_t>* out, std::string* error) {
  paramwriter::Node root;
  root.name = "FrameSet";
  root.fields = {{"NbGfxFile", "1"},
                 {"NbSprites", std::to_string(placed.size())},
                 {"Filter", "1"},
                 {"Intensity", "COLORMAP"}};
  paramwriter::Node page;
  page.name = "GfxFile";
  page.fields = {{"GfxFile", pictureName}};
  paramwriter::Node sprites;
  sprites.name = "Sprite";
  sprites.leaf = true;
  // Each record takes 24 bytes: three 32-bit values, four 16-bit ones and a final 32-bit one. The
  // order and widths are the file's layout, so a change here changes the format. A negative
  // hotspot keeps its low 16 bits, so -1 is stored as FF FF.
  for (const Placed& p : placed) {
    Put32(&sprites.data, 0);
    Put32(&sprites.data, static_cast<uint32_t>(p.x));
    Put32(&sprites.data, static_cast<uint32_t>(p.y));
    Put16(&sprites.data, static_cast<uint32_t>(p.width));
    Put16(&sprites.data, static_cast<uint32_t>(p.height));
    Put16(&sprites.data, static_cast<uint32_t>(p.hotX));
    Put16(&sprites.data, static_cast<uint32_t>(p.hotY));
    Put32(&sprites.data, 0);
  }
  root.children.push_back(page);
  root.children.push_back(sprites);
  paramwriter::Options options;
  return paramwriter::Write(root, options, out, error);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  // The bytes go to a temporary file first, so a write that breaks off leaves an earlier file at
  // the path as it was.
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes what is still buffered, so a full disk may show up only here; the rename has
  // to wait for this result.
  if (f && std::fclose(f) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(tmp.c_str());
    *error = "cannot write " + path;
  }
  return ok;
}

bool WritePng(const std::string& path, const Canvas& canvas, std::string* error) {
  std::vector<uint8_t> rgba = canvas.ToRgba8();
  unsigned char* png = nullptr;
  size_t size = 0;
  // Faster settings than the library's defaults: one filter choice per row
  // by the usual sum heuristic, and a shorter search window.
  LodePNGState state;
  lodepng_state_init(&state);
  state.encoder.filter_strategy = LFS_MINSUM;
  state.encoder.zlibsettings.windowsize = 1024;
  state.encoder.zlibsettings.lazymatching = 0;
  unsigned err = lodepng_encode(&png, &size, rgba.data(), static_cast<unsigned>(canvas.Width()),
                                static_cast<unsigned>(canvas.Height()), &state);
  // Comes before the error check so that the state is released on both paths.
  lodepng_state_cleanup(&state);
  if (err) {
    *error = path + ": " + lodepng_error_text(err);
    return false;
  }
  std::vector<uint8_t> bytes(png, png + size);
  // The encoder allocated this buffer; the bytes have been copied, so it can go before the file is
  // written.
  free(png);
  return WriteBytes(path, bytes, error);
}

bool WriteFrameSet(const std::string& folder, const std::string& name, const std::vector<Frame>& frames,
                   std::string* error) {
  int w = 0, h = 0;
  std::vector<Placed> placed;
  // An empty set is refused here because PackFrames would accept it, with a blank 16 x 16 page.
  if (frames.empty() || !PackFrames(frames, &w, &h, &placed)) {
    *error = name + ": the frames do not fit one page";
    return false;
  }
  Canvas page(w, h);
  for (size_t i = 0; i < frames.size(); ++i) {
    const Canvas& c = frames[i].picture;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) page.At(placed[i].x + x, placed[i].y + y) = c.At(x, y);
  }
  // Has to follow the last copy and come before the encoding, since it works on the pixels of the
  // finished page.
  page.Bleed();
  std::vector<uint8_t> tex;
  // Stops at the first failure. The description comes last, so it is written only once the picture
  // it names is in place.
  return WritePng(folder + "/" + name + ".png", page, error) &&
         FrameSetDescription(name + ".png", placed, &tex, error) &&
         WriteBytes(folder + "/" + name + ".tex", tex, error);
}

}  // namespace datamaker
