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

  // Smaller, on as many lines as the text asks for.
  float best = std::min(faceW / (static_cast<float>(fit.width) * fit.scale[0]),
                        faceH / InkHeight(fit.lines, fontHeight, style.interLine, fit.scale[1]));
  uint16_t bestZone = 0;
  int32_t bestWidth = fit.width;
  int bestLines = fit.lines;
  if (fit.lines == 1) {
    for (int tenths : kTwoLineTenths) {
      const uint16_t zone = static_cast<uint16_t>(std::min<int32_t>(fit.width * tenths / 10, 0xFFFF));
      int32_t width = 0;
      int lines = 0;
      measure->Measure(zone, &width, &lines);
      if (lines != 2 || width <= 0) continue;
      const float k = std::min(faceW / (static_cast<float>(width) * fit.scale[0]),
                               faceH / InkHeight(2, fontHeight, style.interLine, fit.scale[1]));
      if (k > best) best = k, bestZone = zone, bestWidth = width, bestLines = 2;
    }
  }
  best = std::min(best, 1.0f);
  // The caption's middle stays: with the text centred up and down, the
  // middle of its lines lies (font height - line spacing) / 2 below its place
  // whatever the number of lines.
  const float half = static_cast<float>(fontHeight - style.interLine) / 2.0f;
  const float middle = fit.y + fit.scale[1] * half;
  fit.scale[0] *= best;
  fit.scale[1] *= best;
  fit.y = middle - fit.scale[1] * half;
  fit.zoneWidth = bestZone;
  fit.width = bestWidth;
  fit.lines = bestLines;
  fit.fitted = true;
  // Leave the measure at the chosen layout.
  int32_t width = 0;
  int lines = 0;
  measure->Measure(bestZone, &width, &lines);
  return fit;
}
