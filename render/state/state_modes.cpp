// The mode word: orientation, vertex path, face winding, depth function,
// blend factors and shade model.
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "render/draw/draw_tables.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"
#include "render/state/render_states.h"

namespace {
// Keeps the drawing modes as bit fields of one mode word, so that they can be read out and given
// back as a single value. The depth, shade and blend setters turn a small index into a GL enum,
// call GL and then record the index. Orientation and vertex path are also mirrored into capability
// word B, and their switch functions do the heavier work of reopening the screen or rebuilding
// vertex storage. Applying a saved word runs through these same setters.
const GLenum kShade[2] = {VR_GL_FLAT, VR_GL_SMOOTH};
// Nine factors (no GL_ZERO, no GL_ONE_MINUS_SRC_COLOR), then two windings
// nothing reads.
const GLenum kBlend[11] = {VR_GL_ONE,       VR_GL_SRC_COLOR,           VR_GL_DST_COLOR, VR_GL_ONE_MINUS_DST_COLOR,
                           VR_GL_SRC_ALPHA, VR_GL_ONE_MINUS_SRC_ALPHA, VR_GL_DST_ALPHA, VR_GL_ONE_MINUS_DST_ALPHA,
                           VR_GL_SRC_ALPHA_SATURATE, VR_GL_CW, VR_GL_CCW};
// Bounds both arguments of vadurov_SetBlendFunc, which keeps the two trailing table entries out of
// reach.
const int kBlendFactors = 9;
const GLenum kDepth[8] = {VR_GL_NEVER,   VR_GL_LESS,     VR_GL_EQUAL,  VR_GL_LEQUAL,
                          VR_GL_GREATER, VR_GL_NOTEQUAL, VR_GL_GEQUAL, VR_GL_ALWAYS};

void SetField(uint32_t mask, int shift, uint32_t value) {
  // The mask is applied after the shift, so an oversized value loses its high bits instead of
  // spilling into the next field.
  g_vadurov.modeWord = (g_vadurov.modeWord & ~mask) | ((value << shift) & mask);
}
}  // namespace

int vadurov_Orientation() { return static_cast<int>(g_vadurov.modeWord & VADUROV_MODE_ORIENTATION_MASK); }
int vadurov_IsWindowed() { return (g_vadurov.screen.flags & VADUROV_DISPLAY_WINDOWED) ? 1 : 0; }
// A window is not turned, so orientation 2 counts only in full screen.
int vadurov_QuarterTurned() { return vadurov_Orientation() == 2 && !vadurov_IsWindowed(); }
int vadurov_VertexPath() { return static_cast<int>((g_vadurov.modeWord & VADUROV_MODE_PATH_MASK) >> VADUROV_MODE_PATH_SHIFT); }

void vadurov_SetOrientationBits(int orientation) {
  uint32_t o = static_cast<uint32_t>(orientation) & 3u;
  g_vadurov.modeWord = (g_vadurov.modeWord & ~VADUROV_MODE_ORIENTATION_MASK) | o;
  uint32_t& b = g_vadurov.caps.wordB;
  // The mode word and this copy must change together. Orientation 2 sets bit 23 and clears bit 22.
  b = (b & ~(3u << VADUROV_CAPS_B_ORIENTATION_SHIFT)) | (o << VADUROV_CAPS_B_ORIENTATION_SHIFT);
}

// Changes the recorded number only; vadurov_SwitchVertexPath also brings lists, buffers and pools
// into line with it.
void vadurov_SetVertexPath(int path) {
  uint32_t p = static_cast<uint32_t>(path) & 7u;
  SetField(VADUROV_MODE_PATH_MASK, VADUROV_MODE_PATH_SHIFT, p);
  uint32_t& b = g_vadurov.caps.wordB;
  b = (b & ~(7u << VADUROV_CAPS_B_PATH_SHIFT)) | (p << VADUROV_CAPS_B_PATH_SHIFT);
}

void vadurov_SwitchOrientation(int to) {
  int from = vadurov_Orientation();
  if (to != from) {
    vadurovModule& r = g_vadurov;
    int w = r.screen.width, h = r.screen.height;
    int windowed = vadurov_IsWindowed();
    // The width that makes a 4:3 picture at the present height: 768 / 0.75 = 1024.
    int fromThreeByFour = vrFloatToInt(static_cast<float>(h) / 0.75f);
    int width = w, height = h;
    if (to == 0 && from == 1) width = fromThreeByFour;
    // Leaving the quarter turn in full screen swaps the sides, 768 x 1024 becoming 1024 x 768. A
    // window keeps its size here. Pairs without a line of their own, such as 0 to 1, keep the size
    // too.
    if (to == 0 && from == 2 && !windowed) width = h, height = w;
    if (to == 1 && from == 2) width = h, height = w;
    if (to == 2 && from == 1) width = fromThreeByFour;
    // Set ahead of the reopening, so that vadurov_SetScreen runs with the new orientation in
    // place.
    vadurov_SetOrientationBits(to);
    vadurov_SetScreen(width, height, r.screen.bits, 0, windowed ? 0 : 1);
  }
  // Makes the requested orientation the final one, whatever the reopening did to the bits.
  vadurov_SetOrientationBits(to);
}

void vadurov_SwitchVertexPath(int state) {
  int path = vadurov_VertexPath();
  switch (state) {
    case VADUROV_STATE_PATH_LISTS:
      if (path != 1) vadurov_SetVertexPath(1);
      // Runs even when path 1 is already active, unlike the number change above it.
      vadurov_CompileVertexBufferLists();
      break;
    case VADUROV_STATE_PATH_ARRAYS:
      if (path != 2) vadurov_SetVertexPath(2);
      vadurov_DropVertexBufferLists();
      break;
    case VADUROV_STATE_PATH_IMMEDIATE:
      if (path != 0) vadurov_SetVertexPath(0);
      vadurov_DropVertexBufferLists();
      break;
    case VADUROV_STATE_PATH_RESIDENT:
      // The resident and buffer-object states share path number 3 and differ in pathLevel, 3 or 4.
      // This test looks at the number alone, so the request does nothing when either is in force.
      if (path == 3) break;
      vadurov_SetVertexPath(3);
      vadurov_DropVertexBufferLists();
      vadurov_ReleaseBufferObjects();
      if (vrGLExt.glVertexArrayRangeNV) {  // never on this host
        g_vadurov.pathLevel = 3;
        vadurov_FillDrawTables();
        vadurov_SetupVertexArrayRange();
        vadurov_RebuildVertexPools();
      }
      break;
    case VADUROV_STATE_PATH_BUFFERS:
      if (path != 3) vadurov_SetVertexPath(3);
      if (vrGLExt.glBindBufferARB) {
        // Old buffer objects go before the level changes, and the pools are rebuilt last, once the
        // draw tables are filled. This happens on each request, even with path 3 already set.
        vadurov_ReleaseBufferObjects();
        g_vadurov.pathLevel = 4;
        vadurov_FillDrawTables();
        vadurov_RebuildVertexPools();
      } else {
        // Without buffer-object support the request ends on path 4 and leaves pathLevel alone.
        vadurov_SetVertexPath(4);
      }
      vadurov_DropVertexBufferLists();
      break;
    case VADUROV_STATE_PATH_OBJECTS:
      if (path != 4) vadurov_SetVertexPath(4);
      vadurov_DropVertexBufferLists();
      break;
    default:
      break;
  }
}

uint32_t vadurov_GetModeWord() { return g_vadurov.modeWord; }

void vadurov_ApplyModeWord(uint32_t word) {
  vadurov_SetOrientationBits(static_cast<int>(word & VADUROV_MODE_ORIENTATION_MASK));
  // Indexed by path number, so the order matters: entry 0 is the immediate state, 1 the lists.
  static const int kPathStates[5] = {VADUROV_STATE_PATH_IMMEDIATE, VADUROV_STATE_PATH_LISTS,
                                     VADUROV_STATE_PATH_ARRAYS, VADUROV_STATE_PATH_RESIDENT,
                                     VADUROV_STATE_PATH_OBJECTS};
  uint32_t path = (word & VADUROV_MODE_PATH_MASK) >> VADUROV_MODE_PATH_SHIFT;
  // The field can hold 5 to 7, which have no state; those leave the current path in place. Going
  // through the state call switches the vertex storage as well as the bits.
  if (path < 5) vadurov_EnableState(kPathStates[path]);
  vadurov_SetDepthFunc(static_cast<int>((word & VADUROV_MODE_DEPTH_MASK) >> VADUROV_MODE_DEPTH_SHIFT));
  vadurov_SetShadeModel((word & VADUROV_MODE_SMOOTH) ? 1 : 0);
  vadurov_SetBlendFunc(static_cast<int>((word & VADUROV_MODE_SRC_MASK) >> VADUROV_MODE_SRC_SHIFT),
                       static_cast<int>((word & VADUROV_MODE_DST_MASK) >> VADUROV_MODE_DST_SHIFT));
}

void vadurov_SetShadeModel(int smooth) {
  // The value indexes a two-entry table, so anything else is dropped with GL and the mode word
  // unchanged.
  if (smooth != 0 && smooth != 1) return;
  vrGL.glShadeModel(kShade[smooth]);
  g_vadurov.modeWord = smooth ? g_vadurov.modeWord | VADUROV_MODE_SMOOTH : g_vadurov.modeWord & ~VADUROV_MODE_SMOOTH;
}

void vadurov_SetDepthFunc(int index) {
  if (index < 0 || index > 7) return;
  vrGL.glDepthFunc(kDepth[index]);
  SetField(VADUROV_MODE_DEPTH_MASK, VADUROV_MODE_DEPTH_SHIFT, static_cast<uint32_t>(index));
}

void vadurov_SetBlendFunc(int src, int dst) {
  // Both indexes are checked before either is used, so one bad factor leaves the old pair whole.
  // Indexes 4 and 5 give ordinary transparency, source alpha and one minus source alpha.
  if (src < 0 || src >= kBlendFactors || dst < 0 || dst >= kBlendFactors) return;
  vrGL.glBlendFunc(kBlend[src], kBlend[dst]);
  SetField(VADUROV_MODE_SRC_MASK, VADUROV_MODE_SRC_SHIFT, static_cast<uint32_t>(src));
  SetField(VADUROV_MODE_DST_MASK, VADUROV_MODE_DST_SHIFT, static_cast<uint32_t>(dst));
}

void vadurov_SetFrontFaceFlag(int flag) {
  // No GL call is made, so the winding GL uses stays as it was.
  g_vadurov.modeWord = flag ? g_vadurov.modeWord | VADUROV_MODE_FRONT_FACE : g_vadurov.modeWord & ~VADUROV_MODE_FRONT_FACE;
}
