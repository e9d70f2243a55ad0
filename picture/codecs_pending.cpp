// The texture codecs and the colour reduction are not part of this build yet:
// every conversion step that needs one refuses, so picConvert reports 0.
#include "picture/codecs.h"

int picDecodePvrtc(const picImage*, uint32_t*) { return 0; }
