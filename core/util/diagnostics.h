// Assertion report, debug trace and the installable error handler.
// An assertion never stops the program: the text goes to the handler.
#pragma once

typedef void (*core_FileErrorHandler)(const char* text);

void core_FileSetErrorHandler(core_FileErrorHandler handler);
core_FileErrorHandler core_FileGetErrorHandler();
void core_FileError(const char* text);
void core_DefaultFileError(const char* text);

void core_Assert(unsigned char condition, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void core_Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
