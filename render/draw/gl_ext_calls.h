// Typed calls of the extension entry points the draw code uses. Each does
// nothing when its entry point was not loaded, so a driver without the
// extension draws less rather than crashing.
#pragma once
#include "platform/gl/gl_table.h"

// Wraps the loaded extension pointers of vrGLExt in typed inline calls, casting each pointer to
// its real signature at the point of use. Every wrapper tests its pointer first, so draw code can
// call them without checks of its own. Callers that must know whether locking exists ask
// vadurov_HasLockArrays.
inline void vadurov_glActiveTexture(GLenum unit) {
  if (vrGLExt.glActiveTextureARB) reinterpret_cast<void (*)(GLenum)>(vrGLExt.glActiveTextureARB)(unit);
}
inline void vadurov_glClientActiveTexture(GLenum unit) {
  if (vrGLExt.glClientActiveTextureARB)
    reinterpret_cast<void (*)(GLenum)>(vrGLExt.glClientActiveTextureARB)(unit);
}
inline void vadurov_glMultiTexCoord2f(GLenum unit, GLfloat s, GLfloat t) {
  if (vrGLExt.glMultiTexCoord2fARB)
    reinterpret_cast<void (*)(GLenum, GLfloat, GLfloat)>(vrGLExt.glMultiTexCoord2fARB)(unit, s, t);
}
// Both halves are required, since arrays that were locked with no way to unlock them would stay
// locked after the draw.
inline bool vadurov_HasLockArrays() { return vrGLExt.glLockArraysEXT && vrGLExt.glUnlockArraysEXT; }
inline void vadurov_glLockArrays(GLint first, GLsizei count) {
  if (vrGLExt.glLockArraysEXT) reinterpret_cast<void (*)(GLint, GLsizei)>(vrGLExt.glLockArraysEXT)(first, count);
}
inline void vadurov_glUnlockArrays() {
  if (vrGLExt.glUnlockArraysEXT) reinterpret_cast<void (*)()>(vrGLExt.glUnlockArraysEXT)();
}
// Without the extension the names become 0 rather than staying uninitialised; GL reserves 0 for no
// buffer object, so callers can test for it.
inline void vadurov_glGenBuffers(GLsizei n, GLuint* names) {
  if (vrGLExt.glGenBuffersARB)
    reinterpret_cast<void (*)(GLsizei, GLuint*)>(vrGLExt.glGenBuffersARB)(n, names);
  else
    for (GLsizei i = 0; i < n; ++i) names[i] = 0;
}
inline void vadurov_glDeleteBuffers(GLsizei n, const GLuint* names) {
  if (vrGLExt.glDeleteBuffersARB)
    reinterpret_cast<void (*)(GLsizei, const GLuint*)>(vrGLExt.glDeleteBuffersARB)(n, names);
}
inline void vadurov_glBindBuffer(GLenum target, GLuint name) {
  if (vrGLExt.glBindBufferARB) reinterpret_cast<void (*)(GLenum, GLuint)>(vrGLExt.glBindBufferARB)(target, name);
}
inline void vadurov_glBufferData(GLenum target, GLsizeiptrARB size, const void* data, GLenum usage) {
  if (vrGLExt.glBufferDataARB)
    reinterpret_cast<void (*)(GLenum, GLsizeiptrARB, const void*, GLenum)>(vrGLExt.glBufferDataARB)(target, size,
                                                                                                   data, usage);
}
