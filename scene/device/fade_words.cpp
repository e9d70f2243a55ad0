// The fade and backdrop words.
#include "scene/device/fade_words.h"

float g_FadeLevel = 0.0f;
uint8_t g_FadeEnabled = 0;
core_cColor g_FadeColor = {0.0f, 0.0f, 0.0f};
int32_t g_BackdropTexture = -1;
