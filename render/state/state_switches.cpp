// States 0 to 13: switches sent to GL only on change (scissor, culling and
// lighting every time), and the flags the draw code reads back.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/state/render_states.h"

namespace {
// The enable-word bit of states 1..13 (0 for none).
uint32_t BitOf(int n) {
  // Slot 0 lets a state number index the table directly, so the entries must stay in state-number
  // order.
  static const uint32_t kBits[14] = {0,
                                     VADUROV_BIT_SCISSOR,
                                     VADUROV_BIT_CULL,
                                     VADUROV_BIT_DEPTH_TEST,
                                     VADUROV_BIT_DEPTH_WRITE,
                                     VADUROV_BIT_BLEND,
                                     VADUROV_BIT_FOG,
                                     VADUROV_BIT_ALPHA_TEST,
                                     VADUROV_BIT_STATE8,
                                     VADUROV_BIT_STATE9,
                                     VADUROV_BIT_STATE10,
                                     VADUROV_BIT_STATE11,
                                     VADUROV_BIT_LIGHTING,
                                     VADUROV_BIT_STATE13};
  // A number outside 1 to 13 gives 0, which sets and clears nothing when it is merged into the
  // word.
  return n >= 1 && n <= 13 ? kBits[n] : 0;
}

// The GL switch of the states sent only on change.
GLenum CapOf(int n) {
  switch (n) {
    case VADUROV_STATE_DEPTH_TEST: return VR_GL_DEPTH_TEST;
    case VADUROV_STATE_BLEND: return VR_GL_BLEND;
    case VADUROV_STATE_FOG: return VR_GL_FOG;
    case VADUROV_STATE_ALPHA_TEST: return VR_GL_ALPHA_TEST;
    // Depth write also lands here, having no glEnable switch; EnableOnChange handles it before it
    // would ask.
    default: return 0;
  }
}

// Uses the enable word as the record of what GL was last told: the old bit is read before the word
// is rewritten, and GL is called only when the two differ. A word changed elsewhere without its GL
// call would make the next switch be skipped.
void EnableOnChange(int n, bool on) {
  uint32_t& word = g_vadurov.enableWord;
  uint32_t bit = BitOf(n);
  bool was = (word & bit) != 0;
  word = on ? word | bit : word & ~bit;
  if (was == on) return;
  if (n == VADUROV_STATE_DEPTH_WRITE)
    vrGL.glDepthMask(on ? VR_GL_TRUE : VR_GL_FALSE);
  else if (on)
    vrGL.glEnable(CapOf(n));
  else
    vrGL.glDisable(CapOf(n));
}

int EnableSwitch(int n) {
  uint32_t& word = g_vadurov.enableWord;
  switch (n) {
    case VADUROV_STATE_SCISSOR:
      word |= VADUROV_BIT_SCISSOR;
      vrGL.glEnable(VR_GL_SCISSOR_TEST);
      return 1;
    case VADUROV_STATE_CULL:
      // The flag only: the system never culls faces.
      word |= VADUROV_BIT_CULL;
      vrGL.glDisable(VR_GL_CULL_FACE);
      return 1;
    case VADUROV_STATE_LIGHTING:
      // On path level 0 lighting is neither sent nor flagged, yet the answer is still 1, so a
      // later vadurov_IsStateEnabled gives 0 for it.
      if (g_vadurov.pathLevel == 0) return 1;
      word |= VADUROV_BIT_LIGHTING;
      vrGL.glEnable(VR_GL_LIGHTING);
      vrGL.glEnable(VR_GL_COLOR_MATERIAL);
      return 1;
    case VADUROV_STATE_DEPTH_TEST:
    case VADUROV_STATE_DEPTH_WRITE:
    case VADUROV_STATE_BLEND:
    case VADUROV_STATE_FOG:
    case VADUROV_STATE_ALPHA_TEST:
      EnableOnChange(n, true);
      return 1;
    default:
      word |= BitOf(n);  // 8-11 and 13: no GL switch
      return 1;
  }
}

// The order in which a mask is applied.
const int kMaskOrder[12] = {1, 2, 5, 4, 3, 7, 8, 9, 10, 11, 6, 12};
}  // namespace

// Sorts the number by range: 0 resets, 1 to 13 are switches, then come the orientations, and the
// rest pick a vertex path. The answer is 1 even for a number out of range, so it tells the caller
// nothing about success.
int vadurov_EnableState(int n) {
  if (n < 0 || n > VADUROV_STATE_LAST) return 1;
  if (n == VADUROV_STATE_RESET) {
    // With the word at 0, the all-ones pass of the reset finds the on-change states off and really
    // sends them; the second pass then turns them off. This also clears state 13, which the masks
    // do not reach.
    g_vadurov.enableWord = 0;
    vadurov_ResetStates();
    return 1;
  }
  if (n <= 13) return EnableSwitch(n);
  if (n <= VADUROV_STATE_ORIENTATION2) {
    vadurov_SwitchOrientation(n - VADUROV_STATE_ORIENTATION0);
    return 1;
  }
  vadurov_SwitchVertexPath(n);
  return 1;
}

int vadurov_DisableState(int n) {
  uint32_t& word = g_vadurov.enableWord;
  switch (n) {
    case VADUROV_STATE_SCISSOR:
      word &= ~VADUROV_BIT_SCISSOR;
      vrGL.glDisable(VR_GL_SCISSOR_TEST);
      break;
    case VADUROV_STATE_CULL:
      word &= ~VADUROV_BIT_CULL;
      vrGL.glDisable(VR_GL_CULL_FACE);
      break;
    case VADUROV_STATE_LIGHTING:
      // The bit is cleared and GL told on any path level, unlike the enabling side.
      word &= ~VADUROV_BIT_LIGHTING;
      vrGL.glDisable(VR_GL_LIGHTING);
      vrGL.glDisable(VR_GL_COLOR_MATERIAL);
      break;
    case VADUROV_STATE_DEPTH_TEST:
    case VADUROV_STATE_DEPTH_WRITE:
    case VADUROV_STATE_BLEND:
    case VADUROV_STATE_FOG:
    case VADUROV_STATE_ALPHA_TEST:
      EnableOnChange(n, false);
      break;
    default:
      word &= ~BitOf(n);  // 8-11 and 13; nothing for the others
      break;
  }
  return 1;
}

// The stored bit decides only for 1 to 12; other numbers answer 1.
int vadurov_IsStateEnabled(int n) {
  if (n < 1 || n > 12) return 1;
  return (g_vadurov.enableWord & BitOf(n)) ? 1 : 0;
}

uint32_t vadurov_GetStateMask() { return g_vadurov.enableWord; }

// Sets the twelve listed states to match the mask, turning off those whose bit is missing. A mask
// with only the blend bit enables state 5 and disables the other eleven; on-change states that
// already agree cost no GL call.
void vadurov_ApplyStateMask(uint32_t mask) {
  for (int n : kMaskOrder) {
    if (mask & BitOf(n))
      vadurov_EnableState(n);
    else
      vadurov_DisableState(n);
  }
}

void vadurov_ResetStates() {
  vadurov_ApplyStateMask(0xFFFFFFFFu);
  vadurov_ApplyStateMask(0);
}
