// A recording stand-in for the GL driver. While a vrGLFake exists, every vrGL
// function records its call (name and arguments as text) and answers from the
// fake's settings; entry points taken by name come from the fake too. No
// display or context is needed. The fake keeps a model of the matrix stacks
// (model-view, projection, texture) and of the viewport, so that reads of
// whole matrices and of GL_VIEWPORT answer what a driver would. Extension
// entry points the renderer calls record their name and arguments like the
// core functions; any other one records "extension-proc()".
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gl/gl_table.h"

struct vrGLFakeCall {
  std::string name;  // "glBindTexture"
  std::string args;  // "3553,5"; pointers as "ptr" or "null"
  std::string text() const { return name + "(" + args + ")"; }
};

class vrGLFake {
 public:
  vrGLFake();   // installs itself (one at a time)
  ~vrGLFake();  // puts the stubs and the library host back

  // Strings answered by glGetString; with context false it answers null, as
  // a library does before a window exists.
  std::string vendor = "Fake", renderer = "Fake GL", version = "1.1.0";
  bool context = true;
  std::string extensions;
  // The window system's extension string; null when it has none.
  std::string windowSystemExtensions;
  bool hasWindowSystemExtensions = false;
  // Names the fake's proc lookup answers null for (every other name gets an
  // address, as Mesa does).
  std::set<std::string> missingProcs;
  // Values answered by glGetIntegerv / glGetFloatv / glGetBooleanv (0 when unset).
  std::map<GLenum, GLint> integers;

  std::vector<vrGLFakeCall> calls;
  // Names asked of the proc lookup, in order.
  std::vector<std::string> procRequests;

  // The calls as "name(args)" texts, optionally only those of one function.
  std::vector<std::string> callTexts(const std::string& only = "") const;
  void clear() { calls.clear(); procRequests.clear(); }

  // State kept for the answers.
  std::set<GLenum> enabled;  // glEnable / glDisable, read by glIsEnabled
  std::set<GLuint> textures;  // glGenTextures / glDeleteTextures, read by glIsTexture
  GLuint nextTexture = 1, nextList = 1;
  GLenum error = 0;  // answered once by glGetError, then 0
  // The bytes of the last texture image sent (glTexImage2D, glTexSubImage2D,
  // glTexImage3D and the compressed forms), sized by format and type.
  std::vector<unsigned char> lastTexData;

  // The matrix model: one stack per matrix mode (the top is the current
  // matrix), column-major like GL. glGetFloatv / glGetIntegerv answer all 16
  // values of GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX and GL_TEXTURE_MATRIX
  // and the 4 of GL_VIEWPORT.
  typedef std::array<GLfloat, 16> Matrix;
  std::map<GLenum, std::vector<Matrix>> stacks;  // by GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE
  GLenum matrixMode = 0x1700;                    // GL_MODELVIEW
  GLint viewport[4] = {0, 0, 0, 0};
  const Matrix& top(GLenum mode);  // the identity while nothing was loaded
  // Buffer names made by glGenBuffersARB and not yet deleted.
  std::set<GLuint> buffers;
  GLuint nextBuffer = 1;

  static vrGLFake* current();
};
