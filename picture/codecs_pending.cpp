// The texture codecs and the colour reduction are not part of this build yet:
// every conversion step that needs one refuses, so picConvert reports 0.
#include "picture/codecs.h"

int picReduceColours(picImage*, int) { return 0; }
int picDecodePvrtc(const picImage*, uint32_t*) { return 0; }
int picDecodeDxt1(const picImage*, uint32_t*) { return 0; }
int picDecodeEtc1(const picImage*, uint32_t*) { return 0; }
int picCompressDxt1(const uint8_t*, uint8_t*, int, int, int) { return 0; }
int picCompressEtc1(picImage*) { return 0; }

// Readers and writers of the file types that are not part of this build yet.
#include "picture/pic_formats.h"

int picReadGif(picInput*, picImage*, uint32_t, uint32_t) { return 0; }
int picReadPcx(picInput*, picImage*, uint32_t, uint32_t) { return 0; }
int picReadDds(picInput*, picImage*, uint32_t, uint32_t) { return 0; }
int picReadPvr(picInput*, picImage*, uint32_t, uint32_t) { return 0; }
int picReadKtx(picInput*, picImage*, uint32_t, uint32_t) { return 0; }
int picReadXbx(picInput*, picImage*, uint32_t, uint32_t) { return 0; }
int picSaveGif(const char*, picImage*) { return 0; }
int picSavePcx(const char*, picImage*) { return 0; }
int picSaveDds(const char*, picImage*) { return 0; }
int picSaveKtx(const char*, picImage*) { return 0; }
int picSaveXbx(const char*, picImage*) { return 0; }
