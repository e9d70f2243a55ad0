#include "tests/support/gl_fake.h"

#include <cstdio>
#include <type_traits>

#include "platform/gl/gl_loader.h"

namespace {
vrGLFake* g_fake = nullptr;

template <typename T>
void appendArg(std::string& out, T value) {
  if (!out.empty()) out += ',';
  char buf[64];
  if constexpr (std::is_pointer<T>::value) {
    out += value ? "ptr" : "null";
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

template <typename... A>
void record(const char* name, A... args) {
  if (!g_fake) return;
  vrGLFakeCall call;
  call.name = name;
  (appendArg(call.args, args), ...);
  g_fake->calls.push_back(call);
}

#define VR_FAKE_ARGS(...) __VA_ARGS__
#define VR_GL_FUNC(ret, name, params, args) \
  ret fake_##name params {                  \
    record(#name VR_FAKE_ARGS args);        \
    return static_cast<ret>(0);             \
  }
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC

// The functions that answer something, recording as the others do.
const GLubyte* fakeGetString(GLenum name) {
  record("glGetString", name);
  const std::string* s = nullptr;
  switch (name) {
    case VR_GL_VENDOR: s = &g_fake->vendor; break;
    case VR_GL_RENDERER: s = &g_fake->renderer; break;
    case VR_GL_VERSION: s = &g_fake->version; break;
    case VR_GL_EXTENSIONS: s = &g_fake->extensions; break;
    default: return nullptr;
  }
  return reinterpret_cast<const GLubyte*>(s->c_str());
}
GLint integerOf(GLenum pname) {
  auto it = g_fake->integers.find(pname);
  return it == g_fake->integers.end() ? 0 : it->second;
}
void fakeGetIntegerv(GLenum pname, GLint* params) {
  record("glGetIntegerv", pname, params);
  if (params) *params = integerOf(pname);
}
void fakeGetFloatv(GLenum pname, GLfloat* params) {
  record("glGetFloatv", pname, params);
  if (params) *params = static_cast<GLfloat>(integerOf(pname));
}
void fakeGetBooleanv(GLenum pname, GLboolean* params) {
  record("glGetBooleanv", pname, params);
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
  GLuint first = g_fake->nextList;
  g_fake->nextList += static_cast<GLuint>(range);
  return first;
}

// Every name but the missing ones gets an address, as Mesa answers. The
// address is a recorder of the request; calling it records "<name>()".
void fakeProcCalled() { record("extension-proc"); }
vrGLProc fakeGetProcAddress(const char* name) {
  if (!g_fake) return nullptr;
  g_fake->procRequests.push_back(name);
  if (g_fake->missingProcs.count(name)) return nullptr;
  return fakeProcCalled;
}
const char* fakeWindowSystemExtensions() {
  if (!g_fake || !g_fake->hasWindowSystemExtensions) return nullptr;
  return g_fake->windowSystemExtensions.c_str();
}
const vrGLHost kFakeHost = {fakeGetProcAddress, fakeWindowSystemExtensions};
}  // namespace

vrGLFake::vrGLFake() {
  g_fake = this;
#define VR_GL_FUNC(ret, name, params, args) vrGL.name = fake_##name;
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC
  vrGLExt = vrGLExtEntryPoints();
  vrGL.glGetString = fakeGetString;
  vrGL.glGetIntegerv = fakeGetIntegerv;
  vrGL.glGetFloatv = fakeGetFloatv;
  vrGL.glGetBooleanv = fakeGetBooleanv;
  vrGL.glGetError = fakeGetError;
  vrGL.glEnable = fakeEnable;
  vrGL.glDisable = fakeDisable;
  vrGL.glIsEnabled = fakeIsEnabled;
  vrGL.glGenTextures = fakeGenTextures;
  vrGL.glDeleteTextures = fakeDeleteTextures;
  vrGL.glIsTexture = fakeIsTexture;
  vrGL.glGenLists = fakeGenLists;
  vrSetGLHost(&kFakeHost);
}

vrGLFake::~vrGLFake() {
  vrClearGLEntryPoints();
  vrSetGLHost(nullptr);
  if (g_fake == this) g_fake = nullptr;
}

vrGLFake* vrGLFake::current() { return g_fake; }

std::vector<std::string> vrGLFake::callTexts(const std::string& only) const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (only.empty() || c.name == only) out.push_back(c.text());
  return out;
}
