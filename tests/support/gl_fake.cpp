/*
 * Fills the vrGL table with functions that write each call as text into the live fake and answer
 * from its fields. A plain recorder is generated for each function in the list, and the
 * constructor then replaces those that must answer or keep state. Matrix calls work on the top of
 * the stack chosen by the current mode, and the query functions read the stacks back. Entry points
 * asked for by name come from the host's lookup, which searches a table of typed recorders. The
 * free functions reach the fake through one global pointer, so it must be set before they are
 * used.
 */
#include "tests/support/gl_fake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"

namespace {
// Set by the constructor. record does nothing while it is null, but functions that answer from the
// fake, such as fakeGetError, read through it directly and need a live one.
vrGLFake* g_fake = nullptr;

// Picks the text by type: 3553 gives "3553", 0.5f gives "0.5", and a GLboolean prints as a number,
// not a character. Pointers become words because addresses would differ from run to run.
template <typename T>
void appendArg(std::string& out, T value) {
  if (!out.empty()) out += ',';
  char buf[64];
  if constexpr (std::is_pointer<T>::value) {
    out += value ? "ptr" : "null";
    // Leaves before the shared append at the end, as buf has not been filled for a pointer.
    return;
  } else if constexpr (std::is_floating_point<T>::value) {
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  } else if constexpr (std::is_signed<T>::value) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
  } else {
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
  }
  out += buf;
}

// The comma fold runs left to right, so the arguments keep their order; a call without any leaves
// args empty and reads "glLoadIdentity()".
template <typename... A>
void record(const char* name, A... args) {
  if (!g_fake) return;
  vrGLFakeCall call;
  call.name = name;
  (appendArg(call.args, args), ...);
  g_fake->calls.push_back(call);
}

// Strips the parentheses from a list entry's args. No comma stands between #name and the result,
// so a non-empty args must itself begin with one, as in (, a, b).
#define VR_FAKE_ARGS(...) __VA_ARGS__
// The cast of 0 fits the different return types: nothing for void, null for a pointer, zero for a
// number.
#define VR_GL_FUNC(ret, name, params, args) \
  ret fake_##name params {                  \
    record(#name VR_FAKE_ARGS args);        \
    return static_cast<ret>(0);             \
  }
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC

// The functions that answer something, recording as the others do.
const GLubyte* fakeGetString(GLenum name) {
  // Recorded before the context check, so a call made without a context still shows up in the
  // list.
  record("glGetString", name);
  if (!g_fake->context) return nullptr;
  const std::string* s = nullptr;
  switch (name) {
    case VR_GL_VENDOR: s = &g_fake->vendor; break;
    case VR_GL_RENDERER: s = &g_fake->renderer; break;
    case VR_GL_VERSION: s = &g_fake->version; break;
    case VR_GL_EXTENSIONS: s = &g_fake->extensions; break;
    default: return nullptr;
  }
  // Points into the fake's own string, so the answer holds only until that string is changed or
  // the fake is destroyed.
  return reinterpret_cast<const GLubyte*>(s->c_str());
}
GLint integerOf(GLenum pname) {
  // find, not [], so that asking for an unset value does not add an entry to the test's map.
  auto it = g_fake->integers.find(pname);
  return it == g_fake->integers.end() ? 0 : it->second;
}
// --- the matrix model ---
typedef vrGLFake::Matrix Matrix;
// Column-major: element (row, column) sits at row + 4 * column, which puts the diagonal at 0, 5,
// 10 and 15.
Matrix identity() {
  Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1.0f;
  return m;
}
std::vector<Matrix>& currentStack() {
  auto& stack = g_fake->stacks[g_fake->matrixMode];
  // A mode's first use gives it an identity matrix, so callers may use back() without a check.
  if (stack.empty()) stack.push_back(identity());
  return stack;
}
// top = top x m, as glMultMatrixf does.
void multiply(const GLfloat* m) {
  Matrix& t = currentStack().back();
  // Built apart from t because each sum needs the old elements. With a scale of 2 on top, a
  // translation by x = 5 gives r[12] = 2 * 5 = 10: the newer transform is applied to points first.
  Matrix r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += t[row + 4 * k] * m[k + 4 * c];
      r[row + 4 * c] = sum;
    }
  t = r;
}
void fakeMatrixMode(GLenum mode) {
  record("glMatrixMode", mode);
  // An unknown mode leaves the current one in force and only sets the error.
  if (mode == VR_GL_MODELVIEW || mode == VR_GL_PROJECTION || mode == VR_GL_TEXTURE) g_fake->matrixMode = mode;
  else g_fake->error = VR_GL_INVALID_ENUM;
}
void fakeLoadIdentity() {
  record("glLoadIdentity");
  currentStack().back() = identity();
}
void fakeLoadMatrixf(const GLfloat* m) {
  record("glLoadMatrixf", m);
  // A null pointer is recorded but leaves the matrix as it was.
  if (m) std::copy(m, m + 16, currentStack().back().begin());
}
void fakeMultMatrixf(const GLfloat* m) {
  record("glMultMatrixf", m);
  if (m) multiply(m);
}
void fakePushMatrix() {
  record("glPushMatrix");
  auto& stack = currentStack();
  // push_back accepts an element of its own vector, even when it has to reallocate.
  stack.push_back(stack.back());
}
void fakePopMatrix() {
  record("glPopMatrix");
  auto& stack = currentStack();
  // The last matrix stays, which keeps the stack non-empty for the functions that take its back();
  // the extra pop becomes an underflow error.
  if (stack.size() > 1) stack.pop_back();
  else g_fake->error = VR_GL_STACK_UNDERFLOW;
}
void fakeTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  record("glTranslatef", x, y, z);
  Matrix m = identity();
  // The offsets fill the fourth column, elements 12 to 14.
  m[12] = x, m[13] = y, m[14] = z;
  multiply(m.data());
}
void fakeScalef(GLfloat x, GLfloat y, GLfloat z) {
  record("glScalef", x, y, z);
  Matrix m = identity();
  m[0] = x, m[5] = y, m[10] = z;
  multiply(m.data());
}
// The angle is in degrees and the axis may have any length but zero, which leaves the matrix
// alone. For 90 about (0, 0, 2), uz is 1, c about 0 and s 1, so m[1] = 1 and m[4] = -1: the x axis
// turns onto y.
void fakeRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  record("glRotatef", angle, x, y, z);
  double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
  if (len == 0.0) return;
  double a = angle * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  double ux = x / len, uy = y / len, uz = z / len;
  Matrix m = identity();
  m[0] = float(ux * ux * (1 - c) + c), m[1] = float(uy * ux * (1 - c) + uz * s), m[2] = float(ux * uz * (1 - c) - uy * s);
  m[4] = float(ux * uy * (1 - c) - uz * s), m[5] = float(uy * uy * (1 - c) + c), m[6] = float(uy * uz * (1 - c) + ux * s);
  m[8] = float(ux * uz * (1 - c) + uy * s), m[9] = float(uy * uz * (1 - c) - ux * s), m[10] = float(uz * uz * (1 - c) + c);
  multiply(m.data());
}
// Each pair of bounds must differ, since the difference is a divisor. For l = 0, r = 640, b = 480,
// t = 0, m[12] is -1 and m[13] is 1, so the point (0, 0) maps to (-1, 1), the top left corner.
void fakeOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  record("glOrtho", l, r, b, t, n, f);
  Matrix m = identity();
  m[0] = float(2 / (r - l)), m[5] = float(2 / (t - b)), m[10] = float(-2 / (f - n));
  m[12] = float(-(r + l) / (r - l)), m[13] = float(-(t + b) / (t - b)), m[14] = float(-(f + n) / (f - n));
  multiply(m.data());
}
void fakeViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  record("glViewport", x, y, w, h);
  // A negative size sets the error and keeps the previous viewport.
  if (w < 0 || h < 0) {
    g_fake->error = VR_GL_INVALID_VALUE;
    return;
  }
  g_fake->viewport[0] = x, g_fake->viewport[1] = y, g_fake->viewport[2] = w, g_fake->viewport[3] = h;
}
// The values of a query the model answers, or false for the others.
bool modelValues(GLenum pname, std::vector<double>* out) {
  GLenum mode = 0;
  switch (pname) {
    case VR_GL_MODELVIEW_MATRIX: mode = VR_GL_MODELVIEW; break;
    case VR_GL_PROJECTION_MATRIX: mode = VR_GL_PROJECTION; break;
    case VR_GL_TEXTURE_MATRIX: mode = VR_GL_TEXTURE; break;
    case VR_GL_VIEWPORT:
      out->assign(g_fake->viewport, g_fake->viewport + 4);
      return true;
    case VR_GL_MATRIX_MODE:
      out->assign(1, g_fake->matrixMode);
      return true;
    default: return false;
  }
  // Takes the stack that pname names, not the current mode's, so the projection can be read while
  // model-view is selected.
  auto& stack = g_fake->stacks[mode];
  if (stack.empty()) stack.push_back(identity());
  out->assign(stack.back().begin(), stack.back().end());
  return true;
}
void fakeGetIntegerv(GLenum pname, GLint* params) {
  record("glGetIntegerv", pname, params);
  if (!params) return;
  std::vector<double> v;
  if (!modelValues(pname, &v)) {
    *params = integerOf(pname);
    return;
  }
  // Rounds to the nearest integer, so 0.75 reads as 1. A matrix query writes 16 values, and params
  // must have room for them.
  for (size_t i = 0; i < v.size(); ++i) params[i] = static_cast<GLint>(std::lround(v[i]));
}
void fakeGetFloatv(GLenum pname, GLfloat* params) {
  record("glGetFloatv", pname, params);
  if (!params) return;
  std::vector<double> v;
  if (!modelValues(pname, &v)) {
    *params = static_cast<GLfloat>(integerOf(pname));
    return;
  }
  for (size_t i = 0; i < v.size(); ++i) params[i] = static_cast<GLfloat>(v[i]);
}
void fakeGetBooleanv(GLenum pname, GLboolean* params) {
  record("glGetBooleanv", pname, params);
  // Answers from integers alone, without the matrix model, and writes a single value.
  if (params) *params = integerOf(pname) ? 1 : 0;
}
GLenum fakeGetError() {
  record("glGetError");
  GLenum e = g_fake->error;
  g_fake->error = 0;
  return e;
}
void fakeEnable(GLenum cap) {
  record("glEnable", cap);
  // A set, not a counter: one glDisable undoes any number of glEnable calls.
  g_fake->enabled.insert(cap);
}
void fakeDisable(GLenum cap) {
  record("glDisable", cap);
  g_fake->enabled.erase(cap);
}
GLboolean fakeIsEnabled(GLenum cap) {
  record("glIsEnabled", cap);
  return g_fake->enabled.count(cap) ? 1 : 0;
}
void fakeGenTextures(GLsizei n, GLuint* names) {
  record("glGenTextures", n, names);
  for (GLsizei i = 0; names && i < n; ++i) {
    // Names count up from 1 and are not reused after a delete. A name counts as a texture from
    // here on, without being bound first.
    names[i] = g_fake->nextTexture++;
    g_fake->textures.insert(names[i]);
  }
}
void fakeDeleteTextures(GLsizei n, const GLuint* names) {
  record("glDeleteTextures", n, names);
  for (GLsizei i = 0; names && i < n; ++i) g_fake->textures.erase(names[i]);
}
GLboolean fakeIsTexture(GLuint name) {
  record("glIsTexture", name);
  return g_fake->textures.count(name) ? 1 : 0;
}
GLuint fakeGenLists(GLsizei range) {
  record("glGenLists", range);
  if (range <= 0) return 0;
  // Hands out consecutive blocks: a first request for 3 returns 1, and the next returns 4.
  GLuint first = g_fake->nextList;
  g_fake->nextList += static_cast<GLuint>(range);
  return first;
}

// Texture images keep their bytes for the tests to read.
size_t texelBytes(GLenum format, GLenum type) {
  if (type == VR_GL_FLOAT) return 4;
  switch (format) {
    case VR_GL_BGRA:
    case VR_GL_RGBA: return 4;
    case VR_GL_RGB: return 3;
    default: return 1;  // alpha, luminance, colour index
  }
}
// Copies the bytes, so the caller may free its image afterwards. A null image clears the store, so
// bytes of an earlier upload are not mistaken for this one's.
void keepTexData(const GLvoid* data, size_t bytes) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  if (p)
    g_fake->lastTexData.assign(p, p + bytes);
  else
    g_fake->lastTexData.clear();
}
void fakeTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                    GLenum type, const GLvoid* data) {
  record("glTexImage2D", target, level, internal, w, h, border, format, type, data);
  // data must hold this many bytes, with rows packed tightly: 64 by 32 in GL_RGB is 6144. The
  // sides are widened before multiplying.
  keepTexData(data, size_t(w) * size_t(h) * texelBytes(format, type));
}
void fakeTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                       GLenum type, const GLvoid* data) {
  record("glTexSubImage2D", target, level, x, y, w, h, format, type, data);
  keepTexData(data, size_t(w) * size_t(h) * texelBytes(format, type));
}

// --- extension entry points with their own recorders ---
void fakeColorTableEXT(GLenum target, GLenum internal, GLsizei n, GLenum format, GLenum type, const GLvoid* data) {
  record("glColorTableEXT", target, internal, n, format, type, data);
}
void fakeCompressedTexImage2DARB(GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h, GLint border,
                                 GLsizei bytes, const GLvoid* data) {
  record("glCompressedTexImage2DARB", target, level, internal, w, h, border, bytes, data);
  // The length is the caller's byte count, as it cannot be worked out from width and height alone
  // here.
  keepTexData(data, size_t(bytes));
}
void fakeCompressedTexSubImage2DARB(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                                    GLenum format, GLsizei bytes, const GLvoid* data) {
  record("glCompressedTexSubImage2DARB", target, level, x, y, w, h, format, bytes, data);
  keepTexData(data, size_t(bytes));
}
void fakeTexImage3D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLsizei d, GLint border,
                    GLenum format, GLenum type, const GLvoid* data) {
  record("glTexImage3D", target, level, internal, w, h, d, border, format, type, data);
  keepTexData(data, size_t(w) * size_t(h) * size_t(d) * texelBytes(format, type));
}
void fakeActiveTextureARB(GLenum unit) { record("glActiveTextureARB", unit); }
void fakeClientActiveTextureARB(GLenum unit) { record("glClientActiveTextureARB", unit); }
void fakeMultiTexCoord2fARB(GLenum unit, GLfloat s, GLfloat t) { record("glMultiTexCoord2fARB", unit, s, t); }
void fakeLockArraysEXT(GLint first, GLsizei count) { record("glLockArraysEXT", first, count); }
void fakeUnlockArraysEXT() { record("glUnlockArraysEXT"); }
// Buffer names are written out after the count: "glGenBuffersARB(2,[1 2])".
std::string nameList(GLsizei n, const GLuint* names) {
  // A null array gives "[]", even when the count is not zero.
  std::string s = "[";
  for (GLsizei i = 0; names && i < n; ++i) s += (i ? " " : "") + std::to_string(names[i]);
  return s + "]";
}
// Stands in for record, which would show the array only as "ptr".
void recordNames(const char* name, GLsizei n, const GLuint* names) {
  if (!g_fake) return;
  vrGLFakeCall call;
  call.name = name;
  call.args = std::to_string(n) + "," + nameList(n, names);
  g_fake->calls.push_back(call);
}
void fakeGenBuffersARB(GLsizei n, GLuint* names) {
  for (GLsizei i = 0; names && i < n; ++i) {
    names[i] = g_fake->nextBuffer++;
    g_fake->buffers.insert(names[i]);
  }
  // Recorded after the loop, because the names to print exist only then.
  recordNames("glGenBuffersARB", n, names);
}
void fakeDeleteBuffersARB(GLsizei n, const GLuint* names) {
  recordNames("glDeleteBuffersARB", n, names);
  for (GLsizei i = 0; names && i < n; ++i) g_fake->buffers.erase(names[i]);
}
void fakeBindBufferARB(GLenum target, GLuint name) { record("glBindBufferARB", target, name); }
void fakeBufferDataARB(GLenum target, GLsizeiptrARB size, const GLvoid* data, GLenum usage) {
  // Only the size and whether data was null are kept; the buffer's contents are not stored.
  record("glBufferDataARB", target, static_cast<long long>(size), data, usage);
}
void fakeSwapInterval(int interval) { record("glXSwapIntervalMESA", interval); }

struct TypedProc {
  const char* name;
  vrGLProc proc;
};
// Gives differing signatures one pointer type. A caller must cast back to the exact signature
// before calling, so each recorder's parameters have to match the type used there.
template <typename F>
vrGLProc asProc(F f) {
  return reinterpret_cast<vrGLProc>(f);
}
const TypedProc kTypedProcs[] = {
    {"glActiveTextureARB", asProc(fakeActiveTextureARB)},
    {"glColorTableEXT", asProc(fakeColorTableEXT)},
    {"glCompressedTexImage2DARB", asProc(fakeCompressedTexImage2DARB)},
    {"glCompressedTexSubImage2DARB", asProc(fakeCompressedTexSubImage2DARB)},
    {"glTexImage3D", asProc(fakeTexImage3D)},
    {"glClientActiveTextureARB", asProc(fakeClientActiveTextureARB)},
    {"glMultiTexCoord2fARB", asProc(fakeMultiTexCoord2fARB)},
    {"glLockArraysEXT", asProc(fakeLockArraysEXT)},
    {"glUnlockArraysEXT", asProc(fakeUnlockArraysEXT)},
    {"glGenBuffersARB", asProc(fakeGenBuffersARB)},
    {"glDeleteBuffersARB", asProc(fakeDeleteBuffersARB)},
    {"glBindBufferARB", asProc(fakeBindBufferARB)},
    {"glBufferDataARB", asProc(fakeBufferDataARB)},
    {"glXSwapIntervalMESA", asProc(fakeSwapInterval)},
};

// Every name but the missing ones gets an address, as Mesa answers. The
// entry points above record their calls with their arguments; any other
// address records "extension-proc()".
void fakeProcCalled() { record("extension-proc"); }
vrGLProc fakeGetProcAddress(const char* name) {
  if (!g_fake) return nullptr;
  // Logged before the lookup, so names that get a null answer appear in procRequests too.
  g_fake->procRequests.push_back(name);
  // Checked ahead of the table, so a test can withhold an entry point that has its own recorder.
  if (g_fake->missingProcs.count(name)) return nullptr;
  for (const TypedProc& p : kTypedProcs)
    if (std::string(p.name) == name) return p.proc;
  return fakeProcCalled;
}
const char* fakeWindowSystemExtensions() {
  // Null means there is no extension string at all, which differs from an empty one.
  if (!g_fake || !g_fake->hasWindowSystemExtensions) return nullptr;
  return g_fake->windowSystemExtensions.c_str();
}
const vrGLHost kFakeHost = {fakeGetProcAddress, fakeWindowSystemExtensions, 1};
}  // namespace

vrGLFake::vrGLFake() {
  g_fake = this;
// Must come before the assignments below: run later, it would put plain recorders back over the
// functions that answer.
#define VR_GL_FUNC(ret, name, params, args) vrGL.name = fake_##name;
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC
  // Resets the extension entry points, so none loaded before this fake stays in use.
  vrGLExt = vrGLExtEntryPoints();
  vrGL.glGetString = fakeGetString;
  vrGL.glGetIntegerv = fakeGetIntegerv;
  vrGL.glGetFloatv = fakeGetFloatv;
  vrGL.glGetBooleanv = fakeGetBooleanv;
  vrGL.glGetError = fakeGetError;
  vrGL.glEnable = fakeEnable;
  vrGL.glTexImage2D = fakeTexImage2D;
  vrGL.glTexSubImage2D = fakeTexSubImage2D;
  vrGL.glDisable = fakeDisable;
  vrGL.glIsEnabled = fakeIsEnabled;
  vrGL.glGenTextures = fakeGenTextures;
  vrGL.glDeleteTextures = fakeDeleteTextures;
  vrGL.glIsTexture = fakeIsTexture;
  vrGL.glGenLists = fakeGenLists;
  vrGL.glMatrixMode = fakeMatrixMode;
  vrGL.glLoadIdentity = fakeLoadIdentity;
  vrGL.glLoadMatrixf = fakeLoadMatrixf;
  vrGL.glMultMatrixf = fakeMultMatrixf;
  vrGL.glPushMatrix = fakePushMatrix;
  vrGL.glPopMatrix = fakePopMatrix;
  vrGL.glTranslatef = fakeTranslatef;
  vrGL.glScalef = fakeScalef;
  vrGL.glRotatef = fakeRotatef;
  vrGL.glOrtho = fakeOrtho;
  vrGL.glViewport = fakeViewport;
  vrSetGLHost(&kFakeHost);
}

vrGLFake::~vrGLFake() {
  vrClearGLEntryPoints();
  vrSetGLHost(nullptr);
  // Clears the pointer only if it still names this object, so a fake created later stays current.
  if (g_fake == this) g_fake = nullptr;
}

vrGLFake* vrGLFake::current() { return g_fake; }

// Works for a mode that is not selected. The reference points into the stack, so a later push or
// pop can make it invalid.
const vrGLFake::Matrix& vrGLFake::top(GLenum mode) {
  auto& stack = stacks[mode];
  if (stack.empty()) stack.push_back(identity());
  return stack.back();
}

std::vector<std::string> vrGLFake::callTexts(const std::string& only) const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (only.empty() || c.name == only) out.push_back(c.text());
  return out;
}
