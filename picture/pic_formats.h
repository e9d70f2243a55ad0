// Readers and writers of the picture file types, as the entry points call them.
//
// A reader takes a byte source, the record, the byte count available (0 when
// unknown) and flags; it places the pixels in the first work buffer, points
// `pixels` there, fills width, height, format, bytesPerPixel and, for paletted
// pictures, the library palette. 1 on success, 0 on failure.
#pragma once
#include <cstdint>

#include "picture/pic_input.h"
#include "picture/picture.h"

struct vrHostFile;

typedef int (*picReader)(picInput* in, picImage* record, uint32_t size, uint32_t flags);

int picReadTga(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadBmp(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadPng(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadJpeg(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadGif(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadPcx(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadDds(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadPvr(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadKtx(picInput* in, picImage* record, uint32_t size, uint32_t flags);
int picReadXbx(picInput* in, picImage* record, uint32_t size, uint32_t flags);

// Readers by name through the file layer (open, read, close), and on a file
// the caller opened.
int picLoadTga(const char* path, picImage* record, uint32_t flags);
int picLoadBmp(const char* path, picImage* record, uint32_t flags);
int picLoadPng(const char* path, picImage* record, uint32_t flags);
int picLoadJpeg(const char* path, picImage* record, uint32_t flags);
int picLoadTgaFile(vrFileHandle* file, picImage* record, uint32_t flags);
int picLoadBmpFile(vrFileHandle* file, picImage* record, uint32_t size, uint32_t flags);
int picLoadPngFile(vrFileHandle* file, picImage* record, uint32_t size, uint32_t flags);
int picLoadJpegMemory(vrFileHandle* file, picImage* record, uint32_t size);
int picLoadGif(const char* path, picImage* record, uint32_t flags);
int picLoadPcx(const char* path, picImage* record, uint32_t flags);
int picLoadDds(const char* path, picImage* record, uint32_t flags);
int picLoadKtx(const char* path, picImage* record, uint32_t flags);
int picLoadPvr(const char* path, picImage* record, uint32_t flags);
int picLoadXbx(const char* path, picImage* record, uint32_t flags);
int picLoadGifFile(vrFileHandle* file, picImage* record, uint32_t size, uint32_t flags);
int picLoadPcxFile(vrFileHandle* file, picImage* record, uint32_t size, uint32_t flags);
int picLoadDdsFile(vrFileHandle* file, picImage* record, uint32_t size, uint32_t flags);
int picLoadKtxFile(vrFileHandle* file, picImage* record, uint32_t size, uint32_t flags);
int picLoadPvrFile(vrFileHandle* file, picImage* record, uint32_t size, uint32_t flags);
int picLoadXbxFile(vrFileHandle* file, picImage* record, uint32_t size, uint32_t flags);

// Writers by output path ("wb"); 1 or 0.
int picSaveTga(const char* path, picImage* record);
int picSaveBmp(const char* path, picImage* record);
int picSavePng(const char* path, picImage* record);
int picSaveJpeg(const char* path, picImage* record);
int picSaveGif(const char* path, picImage* record);
int picSavePcx(const char* path, picImage* record);
int picSaveDds(const char* path, picImage* record);
int picSaveKtx(const char* path, picImage* record);
int picSaveXbx(const char* path, picImage* record);
// There is no PVR writer: this creates the file when it is missing (a file
// there is left whole) and reports failure.
int picSavePvr(const char* path, picImage* record);
// TGA writer on a stream the caller opened.
int picWriteTga(vrHostFile* stream, picImage* record);

// File type from a name's extension (0 when none matches). `openFile` selects
// the table of loads from an open file, where ".XPR" stands for type 9.
uint32_t picFileTypeOfName(const char* name, bool openFile);
// The reader of a file type, or null when the type has none.
picReader picReaderOf(uint32_t fileType);
// The two halves of a load: the record's preparation and the type (0 when
// the type is unknown or has no reader), then the read and the conversion.
uint32_t picBeginLoad(const char* name, picImage* record, uint32_t forcedType, bool openFile);
int picFinishLoad(const char* name, picInput* in, uint32_t size, picImage* record, uint32_t target,
                  uint32_t type, bool openFile);
// Loads from a byte source: the shared body of picLoad and picLoadMemory.
int picLoadInput(const char* name, picInput* in, uint32_t size, picImage* record,
                 uint32_t target, uint32_t forcedType, bool openFile);
// Copies the part after the last "/" or "\" into record->name.
void picSetName(picImage* record, const char* path, bool baseName);
// PNG encoding kept in memory: only the result is reported.
int picEncodePngMemory(picImage* record);
// Why the last JPEG the reader was given was refused: never empty after a
// refusal of the reader's (a file that never reached it leaves it empty).
const char* picJpegErrorText();
// The refusals' reason (picErrorText): forgets it at the start of a load or
// a save; picRefuse keeps a reason made as printf makes text and returns 0,
// a reader's or writer's failure; picRefuseUnlessTold keeps why only when no
// reason was kept since; picRefuseCreate tells why a file could not be created
// from the system's error number (0: the host's stream layer refused a folder).
void picClearError();
int picRefuse(const char* format, ...) __attribute__((format(printf, 1, 2)));
int picRefuseUnlessTold(const char* why);
int picRefuseCreate(const char* path, int error);
// Identification text of the last TGA read.
const char* picTgaIdentification();
