// OpenGL scalar types and the few enumerants the engine names directly.
// Declared here so that nothing above the host layer includes a GL header.
#pragma once
#include <cstddef>
#include <cstdint>

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef int GLsizei;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;
typedef void GLvoid;
typedef ptrdiff_t GLintptrARB;
typedef ptrdiff_t GLsizeiptrARB;

enum : GLenum {
  VR_GL_NO_ERROR = 0,
  VR_GL_DEPTH_BUFFER_BIT = 0x00000100,
  VR_GL_STENCIL_BUFFER_BIT = 0x00000400,
  VR_GL_COLOR_BUFFER_BIT = 0x00004000,
  VR_GL_UNSIGNED_BYTE = 0x1401,
  VR_GL_RGB = 0x1907,
  VR_GL_RGBA = 0x1908,
  VR_GL_VENDOR = 0x1F00,
  VR_GL_RENDERER = 0x1F01,
  VR_GL_VERSION = 0x1F02,
  VR_GL_EXTENSIONS = 0x1F03,
  VR_GL_PACK_ALIGNMENT = 0x0D05,
  VR_GL_UNPACK_ALIGNMENT = 0x0CF5,
  VR_GL_MAX_TEXTURE_SIZE = 0x0D33,
  VR_GL_BACK = 0x0405,
  VR_GL_DRAW_BUFFER = 0x0C01,
  VR_GL_COLOR_CLEAR_VALUE = 0x0C22,
};
