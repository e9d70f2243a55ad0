// The table of known GL extension names, in a fixed order.
#pragma once

enum { VR_GL_EXT_COUNT = 393, VR_GL_EXT_NAME_SIZE = 64 };

// 393 slots of 64 bytes, filled by vrInitGLExtTable.
extern char g_vrGLExtTable[VR_GL_EXT_COUNT][VR_GL_EXT_NAME_SIZE];

void vrInitGLExtTable();
// The name in a slot (the table is filled on first use); null out of range.
const char* vrGLExtName(int index);
