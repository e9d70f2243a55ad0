#include "game/widgets/caption_fit.h"

#include <algorithm>

namespace {
// Zone widths tried for two lines, in tenths of the one-line width: the
// layout breaks before the word that would pass the zone, so a zone at half
// the width may leave three lines for a long last word.
const int kTwoLineTenths[] = {5, 6, 7, 8, 9};

// The ink's height of lines lines at the vertical scale sy.
float InkHeight(int lines, int32_t fontHeight, int16_t interLine, float sy) {
  return sy * (static_cast<float>((lines - 1) * (fontHeight + interLine)) +
               static_cast<float>(fontHeight) * VivarCaptionInkPercent / 100.0f);
}
}  // namespace

void vivar_CaptionFace(const VivarCaptionStyle& style, int32_t frameWidth, int32_t frameHeight, float* width,
                       float* height) {
  *width = static_cast<float>(frameWidth) * style.spriteScale[0] * VivarCaptionFaceWidthPercent / 100.0f;
  *height = static_cast<float>(frameHeight) * style.spriteScale[1] * VivarCaptionFaceHeightPercent / 100.0f;
}

namespace {
// The larger of the caption smaller on one line (as many lines as the text
// asks for) and, for a one-line text, broken onto two, for a face of faceW x
// faceH at the scale (sx, sy); never larger than the scale itself. The
// measure is left at the chosen layout.
struct BoxFit {
  float k;  // the share of the scale the text keeps
  uint16_t zone;
  int32_t width;
  int lines;
};
BoxFit FitInFace(float faceW, float faceH, float sx, float sy, int32_t width, int lines, int32_t fontHeight,
                 int16_t interLine, VivarCaptionMeasure* measure) {
  BoxFit fit = {std::min(faceW / (static_cast<float>(width) * sx), faceH / InkHeight(lines, fontHeight, interLine, sy)),
                0, width, lines};
  if (lines == 1) {
    for (int tenths : kTwoLineTenths) {
      const uint16_t zone = static_cast<uint16_t>(std::min<int32_t>(width * tenths / 10, 0xFFFF));
      int32_t w = 0;
      int n = 0;
      measure->Measure(zone, &w, &n);
      if (n != 2 || w <= 0) continue;
      const float k = std::min(faceW / (static_cast<float>(w) * sx), faceH / InkHeight(2, fontHeight, interLine, sy));
      if (k > fit.k) fit = {k, zone, w, 2};
    }
  }
  fit.k = std::min(fit.k, 1.0f);
  int32_t w = 0;
  int n = 0;
  measure->Measure(fit.zone, &w, &n);
  return fit;
}

// The place of a text centred up and down at the new vertical scale, so that
// its middle stays: the middle of its lines lies (font height - line
// spacing) / 2 below its place whatever the number of lines.
float KeepMiddle(float y, float sy, float newSy, int32_t fontHeight, int16_t interLine) {
  const float half = static_cast<float>(fontHeight - interLine) / 2.0f;
  return y + sy * half - newSy * half;
}
}  // namespace

VivarCaptionFit vivar_FitCaption(const VivarCaptionStyle& style, int widthParam, int32_t frameWidth,
                                 int32_t frameHeight, int32_t fontHeight, float offset,
                                 VivarCaptionMeasure* measure) {
  VivarCaptionFit fit = {};
  measure->Measure(0, &fit.width, &fit.lines);
  int32_t limit = widthParam + 96;
  if (style.limit == VivarCaptionStyle::SpriteFrameWidth) limit = frameWidth > 0 ? frameWidth : limit;
  fit.narrow = style.limit != VivarCaptionStyle::NoLimit && fit.width > limit;
  const float* scale = fit.narrow ? style.narrowScale : style.captionScale;
  fit.scale[0] = scale[0];
  fit.scale[1] = scale[1];
  fit.y = fit.narrow ? offset * 0.5f : offset;
  if (style.limit == VivarCaptionStyle::NoLimit || fit.width <= 0 || frameWidth <= 0 || frameHeight <= 0)
    return fit;
  float faceW = 0.0f, faceH = 0.0f;
  vivar_CaptionFace(style, frameWidth, frameHeight, &faceW, &faceH);
  if (static_cast<float>(fit.width) * fit.scale[0] <= faceW) return fit;

  const BoxFit box =
      FitInFace(faceW, faceH, fit.scale[0], fit.scale[1], fit.width, fit.lines, fontHeight, style.interLine, measure);
  fit.y = KeepMiddle(fit.y, fit.scale[1], fit.scale[1] * box.k, fontHeight, style.interLine);
  fit.scale[0] *= box.k;
  fit.scale[1] *= box.k;
  fit.zoneWidth = box.zone;
  fit.width = box.width;
  fit.lines = box.lines;
  fit.fitted = true;
  return fit;
}

VivarLabelFit vivar_FitLabel(float scale, float y, float roomWidth, float roomHeight, int32_t fontHeight,
                             int16_t interLine, VivarCaptionMeasure* measure) {
  VivarLabelFit fit = {scale, y, 0, 0, 0, false};
  measure->Measure(0, &fit.width, &fit.lines);
  if (fit.width <= 0 || roomWidth <= 0.0f || roomHeight <= 0.0f ||
      static_cast<float>(fit.width) * scale <= roomWidth)
    return fit;
  const BoxFit box = FitInFace(roomWidth, roomHeight, scale, scale, fit.width, fit.lines, fontHeight, interLine,
                               measure);
  fit.scale = scale * box.k;
  fit.y = KeepMiddle(y, scale, fit.scale, fontHeight, interLine);
  fit.zoneWidth = box.zone;
  fit.width = box.width;
  fit.lines = box.lines;
  fit.fitted = true;
  return fit;
}
