// Path strings shared by the file layer, the archive builders and the
// loaders. They work in place on NUL-terminated texts; "/" and backslash
// both separate folders.
#pragma once

char* vrFileBaseName(char* path);
const char* vrFileBaseName(const char* path);
char* vrFileDirName(char* path);  // cuts after the last separator
// Replaces the extension after the last separator (or adds one); leading
// dots of extension are skipped. Names reaching 1,023 chars are left alone.
char* vrFileSetExtension(char* name, const char* extension);
// 1 when the text from the first "." equals extension exactly.
int vrFileHasExtension(const char* name, const char* extension);
char* vrFileGetExtension(char* name);  // the last "."; null when none
char* vrFileCutExtension(char* name);
int vrFileHasPrefix(const char* name, const char* prefix);
char* vrStringXorCopy(char* destination, const char* source, unsigned char key);
