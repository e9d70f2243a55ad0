// The option routines of the buffer draw (mirrored, tinted, skinned,
// projected light), the face-normal overlay and the indexed routines.
#include <algorithm>
#include <cstring>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/draw_routines.h"
#include "render/draw/gl_ext_calls.h"
#include "render/draw/tex_gen.h"
#include "render/draw/vector_ops.h"
#include "render/maths/render_maths.h"
#include "render/mesh/mesh_internal.h"
#include "render/lights/lights.h"
#include "render/texture/texture.h"
#include "render/render_internal.h"
#include "render/state/render_states.h"

namespace {
// Draws ranges of recorded buffers and of indexed geometry one vertex at a time, for options that
// change colour, position or coordinates on the way to GL. The buffer routines first call Open,
// which turns a buffer number into the view that V and Set read from; the indexed routines check
// their pointers and share the colour, normal and position helpers. Most work is done between one
// glBegin and glEnd, with state changes kept outside. The software-transform routine differs: it
// leaves its primitive open so that following calls can add to it.
struct Buffer {
  const vadurov_MeshDesc* d;
  const uint8_t* data;
  int sets, stride, last;
};

// Returns false when the buffer has no descriptor or data, and the rest of b is then unset. last
// is an exclusive end held to the vertex count: first 6 and count 6 on a 9-vertex buffer give 9.
// The lower end is not limited, so first must not be negative.
bool Open(int n, int first, int count, Buffer* b) {
  b->d = vadurov_BufferDesc(n);
  b->data = b->d ? vadurov_DescData(b->d) : nullptr;
  if (!b->data) return false;
  b->sets = vadurov_DescSets(b->d);
  b->stride = vadurov_VertexStride(b->sets);
  b->last = std::min(first + count, static_cast<int>(b->d->count));
  return true;
}
const vadurov_Vertex* V(const Buffer& b, int i) {
  return reinterpret_cast<const vadurov_Vertex*>(b.data + static_cast<size_t>(i) * b.stride);
}
// s must be below the buffer's set count, or the address runs into the next vertex. With two sets
// (stride 36), set 1 of vertex 2 starts at byte 72 + 20 + 8 = 100.
const float* Set(const Buffer& b, int i, int s) {
  return reinterpret_cast<const float*>(b.data + static_cast<size_t>(i) * b.stride + 20 + 8 * s);
}
// -1 means that the unit is out of range or that there is no table yet.
int BoundIndex(int unit) {
  if (unit < 0 || static_cast<uint32_t>(unit) >= g_vadurov.unitCount || !g_vadurov.tables.boundIndex) return -1;
  return g_vadurov.tables.boundIndex[unit];
}
// The mask keeps the result within 0 to 7; flags 0x40 give two sets.
int IndexedSets(const vadurov_IndexedGeometry* g) { return (g->flags >> 5) & 7; }

// Option 1 replaces the whole colour and wins over option 2, which keeps the vertex's red, green
// and blue and takes only the caller's alpha. Option 2 needs vertex colours to work on. With
// neither an override nor vertex colours nothing is sent, and GL's current colour stays in force.
void IndexedColour(const vadurov_IndexedGeometry* g, int i, const uint8_t* colour, uint32_t options) {
  const uint8_t* c = g->colours ? g->colours + 4 * i : nullptr;
  if (colour && (options & 1))
    vrGL.glColor4ub(colour[0], colour[1], colour[2], colour[3]);
  else if (colour && (options & 2) && c)
    vrGL.glColor4ub(c[0], c[1], c[2], colour[3]);
  else if (c)
    vrGL.glColor4ub(c[0], c[1], c[2], c[3]);
}
void IndexedNormal(const vadurov_IndexedGeometry* g, int i) {
  if (g->normals) vrGL.glNormal3b(g->normals[4 * i], g->normals[4 * i + 1], g->normals[4 * i + 2]);
}
const float* Position(const vadurov_IndexedGeometry* g, int i) {
  // Positions are shared and looked up through the index array, while colours, normals and
  // coordinates are numbered by drawn vertex. If indexes[5] is 12, drawn vertex 5 takes its
  // position from float 48 on and its colour from byte 20 on.
  return g->positions + 4 * static_cast<size_t>(g->indexes[i]);
}
// Skin entry k: weight count, then (bone field, weight) pairs.
const uint16_t* SkinEntry(const vadurov_IndexedGeometry* g, int k) {
  return reinterpret_cast<const uint16_t*>(g->skin + 18 * static_cast<size_t>(k));
}
}  // namespace

// Mirrors by changing the sign of x (option 0x8) or y (option 0x10) on each vertex, then repeats
// the range once per further coordinate set. The front-face flag stays at 0 on return, and after a
// second pass blending stays on with the last set's texture on unit 0.
void vadurov_DrawMirrored(int n, int kind, int first, int count, const uint8_t* colour, uint32_t options) {
  Buffer b;
  if (!Open(n, first, count, &b)) return;
  vadurov_SetFrontFaceFlag(0);
  // Options 0x18 turn position (3, 4, 5) into (-3, -4, 5); z is never mirrored.
  float fx = (options & 0x8) ? -1.0f : 1.0f, fy = (options & 0x10) ? -1.0f : 1.0f;
  // A buffer without coordinate sets still needs its one pass.
  for (int pass = 0; pass < std::max(b.sets, 1); ++pass) {
    if (pass > 0) {
      vadurov_EnableState(VADUROV_STATE_BLEND);
      vadurov_BindTexture(0, BoundIndex(pass), 0);
    }
    vrGL.glBegin(vadurov_PrimitiveOf(kind));
    for (int i = first; i < b.last; ++i) {
      const vadurov_Vertex* v = V(b, i);
      // The first pass keeps the vertex's alpha; later ones use 128, about half, to blend over it.
      // The caller's colour never supplies alpha here.
      uint8_t alpha = pass > 0 ? 128 : v->alpha;
      if ((options & 1) && colour)
        vrGL.glColor4ub(colour[0], colour[1], colour[2], alpha);
      else
        vrGL.glColor4ub(v->red, v->green, v->blue, alpha);
      if (b.sets) vrGL.glTexCoord2f(Set(b, i, pass)[0], Set(b, i, pass)[1]);
      // Normals take the same signs as positions, otherwise lighting would be worked out for the
      // unmirrored shape.
      vrGL.glNormal3f(vadurov_ByteToNormal(v->nx) * fx, vadurov_ByteToNormal(v->ny) * fy, vadurov_ByteToNormal(v->nz));
      vrGL.glVertex3f(v->x * fx, v->y * fy, v->z);
    }
    vrGL.glEnd();
  }
}

void vadurov_DrawTinted(int n, int kind, int first, int count, const uint8_t* colour, uint32_t options) {
  Buffer b;
  if (!Open(n, first, count, &b)) return;
  // Lighting is still off on return when option 0x20 was given.
  if (options & 0x20) vadurov_DisableState(VADUROV_STATE_LIGHTING);
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < b.last; ++i) {
    const vadurov_Vertex* v = V(b, i);
    // Option 2 is tested first here, the reverse of IndexedColour: options 3 keep the vertex's
    // red, green and blue and take the caller's alpha.
    if ((options & 2) && colour)
      vrGL.glColor4ub(v->red, v->green, v->blue, colour[3]);
    else if ((options & 1) && colour)
      vrGL.glColor4ub(colour[0], colour[1], colour[2], colour[3]);
    else
      vrGL.glColor4ub(v->red, v->green, v->blue, v->alpha);
    if (b.sets) vrGL.glTexCoord2f(Set(b, i, 0)[0], Set(b, i, 0)[1]);
    vrGL.glNormal3b(v->nx, v->ny, v->nz);
    vrGL.glVertex3f(v->x, v->y, v->z);
  }
  vrGL.glEnd();
}

// Moves each position by one matrix on the processor before sending it. The colour, options and
// matrix arguments are accepted for the shared signature but not used.
void vadurov_DrawSkinned(int n, int kind, int first, int count, const uint8_t*, uint32_t, const float*) {
  Buffer b;
  if (!Open(n, first, count, &b)) return;
  // The skin record of the descriptor's spare word, pointer-wide on the side.
  const uint8_t* skin = static_cast<size_t>(n) < g_vadurovRec.bufferSkin.size() ? g_vadurovRec.bufferSkin[n] : nullptr;
  // With identity loaded GL adds no modelview transform of its own, so the scratch matrices must
  // do all of it. Nothing is pushed, so identity remains loaded after the draw.
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glLoadIdentity();
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < b.last; ++i) {
    const vadurov_Vertex* v = V(b, i);
    float p[3] = {v->x, v->y, v->z};
    if (skin) {
      uint16_t field;
      std::memcpy(&field, skin + 18 * static_cast<size_t>(i) + 4, sizeof field);
      const float* m = vadurov_ScratchMatrix(field >> 3);
      if (m) vadurov_TransformAffine(p, m);
    }
    vrGL.glColor4ub(v->red, v->green, v->blue, v->alpha);
    if (b.sets) vrGL.glTexCoord2f(Set(b, i, 0)[0], Set(b, i, 0)[1]);
    vrGL.glNormal3b(v->nx, v->ny, v->nz);
    vrGL.glVertex3f(p[0], p[1], p[2]);
  }
  vrGL.glEnd();
}

// Works in two passes. The first draws sets 0 and 1 with blending and lighting off, moving set 1
// by an offset computed from the light; the second blends set 2 over it through unit 0. Saved
// state is put back afterwards, and the face-normal overlay may follow.
void vadurov_DrawProjectedLight(int n, int kind, int first, int count, const uint8_t* colour, uint32_t options,
                                uint16_t texture) {
  Buffer b;
  if (!Open(n, first, count, &b)) return;
  // Sets 0 to 2 and units 0 to 2 are used below without further checks, so anything smaller goes
  // to the plain immediate routine.
  if (b.sets < 3 || vadurov_UnitCount() < 3) {
    vadurov_DrawBufferImmediate(n, kind, first, count);
    return;
  }
  (void)colour;
  (void)options;
  // Despite its name, texture carries a number: its 16 bits are read as a signed compact float
  // that scales the projection.
  float scale = vadurov_HalfToFloat(static_cast<int16_t>(texture));
  // Light 0's position into object space.
  float mv[16];
  vrGL.glGetFloatv(VR_GL_MODELVIEW_MATRIX, mv);
  vadurov_MatrixInverse(mv);
  // Without a kept position the light stays at the object's own origin.
  float light[3] = {0, 0, 0};
  const float* kept = vadurov_LightPosition(0);
  if (kept) {
    float p[3] = {kept[0], kept[1], kept[2]};
    vadurov_TransformPoint(light, p, mv);
  }
  int lightingWas = vadurov_IsStateEnabled(VADUROV_STATE_LIGHTING);
  int blendWas = vadurov_IsStateEnabled(VADUROV_STATE_BLEND);
  int depthWriteWas = vadurov_IsStateEnabled(VADUROV_STATE_DEPTH_WRITE);
  uint32_t mode = vadurov_GetModeWord();
  vadurov_DisableState(VADUROV_STATE_LIGHTING);
  vadurov_DisableState(VADUROV_STATE_BLEND);
  // Unit 2 takes no part in the first pass; its texture is moved to unit 0 for the second.
  vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + 2);
  vrGL.glDisable(VR_GL_TEXTURE_2D);
  int bound[3] = {BoundIndex(0), BoundIndex(1), BoundIndex(2)};
  int env[3] = {vadurov_GetTexEnv(0), vadurov_GetTexEnv(1), vadurov_GetTexEnv(2)};
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < b.last; ++i) {
    const vadurov_Vertex* v = V(b, i);
    // The two other corners of this vertex's triangle (strips alternate).
    int a1 = i + 1, a2 = i + 2;
    if (kind == 3 && i - first >= 2) a1 = i - 1, a2 = i - 2;
    if ((i - first) % 3 == 2 && kind != 3) a1 = i - 1, a2 = i - 2;
    // Neighbours are held inside the drawn range, so with last at 6 an index of 6 becomes 5 and no
    // vertex beyond the range is read.
    a1 = std::min(std::max(a1, first), b.last - 1), a2 = std::min(std::max(a2, first), b.last - 1);
    float p[3] = {v->x, v->y, v->z}, u[3], w[3];
    const vadurov_Vertex* v1 = V(b, a1);
    const vadurov_Vertex* v2 = V(b, a2);
    u[0] = v1->x - p[0], u[1] = v1->y - p[1], u[2] = v1->z - p[2];
    w[0] = v2->x - p[0], w[1] = v2->y - p[1], w[2] = v2->z - p[2];
    vadurov_Normalize3(u);
    vadurov_Normalize3(w);
    // A separate copy, because o is used afterwards as the coordinate offset while p must still
    // hold the position for glVertex3f.
    float o[3] = {p[0], p[1], p[2]};
    vadurov_ProjectTexCoord(nullptr, o, light, u, w, scale);
    vrGL.glNormal3f(vadurov_ByteToNormal(v->nx), vadurov_ByteToNormal(v->ny), vadurov_ByteToNormal(v->nz));
    vrGL.glColor4ub(v->red, v->green, v->blue, v->alpha);
    vadurov_glMultiTexCoord2f(VR_GL_TEXTURE0_ARB, Set(b, i, 0)[0], Set(b, i, 0)[1]);
    vadurov_glMultiTexCoord2f(VR_GL_TEXTURE0_ARB + 1, Set(b, i, 1)[0] + o[0], Set(b, i, 1)[1] + o[1]);
    vrGL.glVertex3f(p[0], p[1], p[2]);
  }
  vrGL.glEnd();
  // Only the first pass is forced to run unlit; the second uses the caller's lighting.
  if (lightingWas) vadurov_EnableState(VADUROV_STATE_LIGHTING);
  vadurov_DisableState(VADUROV_STATE_DEPTH_WRITE);
  vadurov_SetDepthFunc(2);
  vadurov_BindTexture(0, -1, 0);
  vadurov_BindTexture(0, bound[2], 0);
  if (env[2] >= 0) vadurov_SetTexEnv(0, env[2]);
  vadurov_EnableState(VADUROV_STATE_BLEND);
  // Source and destination are each multiplied by themselves and added: 0.5 over 0.5 gives 0.25 +
  // 0.25 = 0.5.
  vrGL.glBlendFunc(VR_GL_SRC_COLOR, VR_GL_DST_COLOR);
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < b.last; ++i) {
    const vadurov_Vertex* v = V(b, i);
    vrGL.glNormal3f(vadurov_ByteToNormal(v->nx), vadurov_ByteToNormal(v->ny), vadurov_ByteToNormal(v->nz));
    vrGL.glColor4ub(v->red, v->green, v->blue, v->alpha);
    vadurov_glMultiTexCoord2f(VR_GL_TEXTURE0_ARB, Set(b, i, 2)[0], Set(b, i, 2)[1]);
    vrGL.glVertex3f(v->x, v->y, v->z);
  }
  vrGL.glEnd();
  // Both passes are finished, so all three units get back the texture and environment noted before
  // the first.
  for (int u = 0; u < 3; ++u) {
    vadurov_BindTexture(u, bound[u], 0);
    if (env[u] >= 0) vadurov_SetTexEnv(u, env[u]);
  }
  if (!lightingWas) vadurov_DisableState(VADUROV_STATE_LIGHTING);
  if (!blendWas) vadurov_DisableState(VADUROV_STATE_BLEND);
  vadurov_SetBlendFunc(static_cast<int>((mode & VADUROV_MODE_SRC_MASK) >> VADUROV_MODE_SRC_SHIFT),
                       static_cast<int>((mode & VADUROV_MODE_DST_MASK) >> VADUROV_MODE_DST_SHIFT));
  if (depthWriteWas) vadurov_EnableState(VADUROV_STATE_DEPTH_WRITE);
  vadurov_SetDepthFunc(static_cast<int>((mode & VADUROV_MODE_DEPTH_MASK) >> VADUROV_MODE_DEPTH_SHIFT));
  if (g_vadurov.enableWord & VADUROV_BIT_STATE11) vadurov_DrawFaceNormals(n, kind, first, count);
}

// Draws one line per triangle, from its centre along its computed normal. Kinds other than 2 are
// ignored, since the loop takes vertices in separate groups of three.
void vadurov_DrawFaceNormals(int n, int kind, int first, int count) {
  Buffer b;
  if (kind != 2 || !Open(n, first, count, &b)) return;
  uint32_t mode = vadurov_GetModeWord();
  vrGL.glBegin(VR_GL_LINES);
  // An incomplete last triangle is skipped: a range of 8 vertices gives lines for those starting
  // at 0 and 3.
  for (int i = first; i + 2 < b.last; i += 3) {
    const vadurov_Vertex* v0 = V(b, i);
    const vadurov_Vertex* v1 = V(b, i + 1);
    const vadurov_Vertex* v2 = V(b, i + 2);
    // The centre is the mean of the corners: (0,0,0), (3,0,0) and (0,3,0) give (1,1,0).
    float c[3] = {(v0->x + v1->x + v2->x) * 0.33333334f, (v0->y + v1->y + v2->y) * 0.33333334f,
                  (v0->z + v1->z + v2->z) * 0.33333334f};
    float e1[3] = {v2->x - v0->x, v2->y - v0->y, v2->z - v0->z};
    float e2[3] = {v1->x - v0->x, v1->y - v0->y, v1->z - v0->z};
    float nrm[3];
    vadurov_Cross3(nrm, e1, e2);
    vadurov_Normalize3(nrm);
    // The normal has unit length at this point, so the line is 50 units long and points against
    // the computed direction.
    vadurov_Scale3(nrm, -50.0f);
    vrGL.glColor3b(static_cast<GLbyte>(v0->red), static_cast<GLbyte>(v0->green), 0);
    vrGL.glVertex3f(c[0], c[1], c[2]);
    vrGL.glVertex3f(c[0] + nrm[0], c[1] + nrm[1], c[2] + nrm[2]);
  }
  vrGL.glEnd();
  // Depth writing and the depth function are set again from the renderer's own words, not from
  // values queried from GL.
  vrGL.glDepthMask((g_vadurov.enableWord & VADUROV_BIT_DEPTH_WRITE) ? VR_GL_TRUE : VR_GL_FALSE);
  vadurov_SetDepthFunc(static_cast<int>((mode & VADUROV_MODE_DEPTH_MASK) >> VADUROV_MODE_DEPTH_SHIFT));
}

// Uses vertex colours whatever the caller passes, as colour and options are ignored.
void vadurov_DrawIndexedOneSet(const vadurov_IndexedGeometry* g, int kind, int first, int end, const uint8_t*,
                               uint32_t) {
  if (!g || !g->indexes || !g->positions) return;
  int sets = IndexedSets(g);
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < end; ++i) {
    IndexedColour(g, i, nullptr, 0);
    // Coordinates of all sets lie together per vertex, so the step is 2 * sets floats even though
    // one set is sent: with two sets, vertex 3 reads floats 12 and 13.
    if (sets && g->texCoords) vrGL.glTexCoord2f(g->texCoords[2 * sets * i], g->texCoords[2 * sets * i + 1]);
    IndexedNormal(g, i);
    const float* p = Position(g, i);
    vrGL.glVertex3f(p[0], p[1], p[2]);
  }
  vrGL.glEnd();
}

void vadurov_DrawIndexedMulti(const vadurov_IndexedGeometry* g, int kind, int first, int end,
                              const uint8_t* colour, uint32_t options) {
  if (!g || !g->indexes || !g->positions) return;
  int sets = IndexedSets(g);
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < end; ++i) {
    IndexedColour(g, i, colour, options);
    // Set s goes to unit s. With two sets, set 1 of vertex 3 is pair 2 * 3 + 1 = 7, floats 14 and
    // 15.
    for (int s = 0; s < sets && g->texCoords; ++s)
      vadurov_glMultiTexCoord2f(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(s), g->texCoords[2 * (sets * i + s)],
                                g->texCoords[2 * (sets * i + s) + 1]);
    IndexedNormal(g, i);
    const float* p = Position(g, i);
    vrGL.glVertex3f(p[0], p[1], p[2]);
  }
  vrGL.glEnd();
  if (sets) vadurov_ResetTexGen(0);
}

// Has two modes. Rigid moves each vertex by the matrix of its first bone and keeps the current
// modelview; otherwise up to four bones are blended and identity is loaded, so the bone matrices
// must do the whole transform. Identity is left loaded afterwards.
void vadurov_DrawIndexedSkinned(const vadurov_IndexedGeometry* g, int kind, int first, int end,
                                const uint8_t* colour, uint32_t options, int rigid) {
  if (!g || !g->indexes || !g->positions) return;
  int sets = IndexedSets(g);
  if (!rigid) {
    vrGL.glMatrixMode(VR_GL_MODELVIEW);
    vrGL.glLoadIdentity();
  }
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < end; ++i) {
    IndexedColour(g, i, colour, options);
    if (sets && g->texCoords) vrGL.glTexCoord2f(g->texCoords[2 * sets * i], g->texCoords[2 * sets * i + 1]);
    IndexedNormal(g, i);
    const float* p = Position(g, i);
    float out[3] = {p[0], p[1], p[2]};
    if (g->skin) {
      // Skin entries follow the position index, not the drawn vertex, so vertices sharing a
      // position share its bones.
      const uint16_t* e = SkinEntry(g, g->indexes[i]);
      // An entry has room for four pairs, 2 + 4 * 4 = 18 bytes; a larger count would read into the
      // next one.
      int weights = std::min<int>(e[0], 4);
      if (rigid) {
        // A vertex with no weights or no matrix keeps its stored position.
        const float* m = weights ? vadurov_ScratchMatrix(e[1] >> 3) : nullptr;
        if (m) vadurov_TransformPoint(out, p, m);
      } else {
        // Starts from zero because the bones' results are summed. Weights are not normalised: 0.75
        // and 0.25 on x values 4 and 8 give 3 + 2 = 5, while weights that do not add up to 1 would
        // scale the vertex.
        out[0] = out[1] = out[2] = 0;
        for (int w = 0; w < weights; ++w) {
          int bone = e[1 + 2 * w] >> 3;
          float weight = vadurov_HalfToFloat(static_cast<int16_t>(e[2 + 2 * w]));
          // Each bone owns two neighbouring matrices: a field of 42 is bone 5, which uses 10 and
          // 11. The odd one is applied first and the even one to its result, and this order
          // matters.
          const float* a = vadurov_ScratchMatrix(2 * bone);
          const float* c = vadurov_ScratchMatrix(2 * bone + 1);
          if (!a || !c) continue;
          float t1[3], t2[3];
          vadurov_TransformPoint(t1, p, c);
          vadurov_TransformPoint(t2, t1, a);
          for (int k = 0; k < 3; ++k) out[k] += weight * t2[k];
        }
      }
    }
    vrGL.glVertex3f(out[0], out[1], out[2]);
  }
  vrGL.glEnd();
}

void vadurov_DrawIndexedTransformed(const vadurov_IndexedGeometry* g, int kind, int first, int end,
                                    const uint8_t* colour, uint32_t options, const float* matrix) {
  if (!g || !g->indexes || !g->positions) return;
  int sets = IndexedSets(g);
  // Batched: the first call opens the primitive, binding or the open-primitive
  // close ends it.
  if (!g_vadurov.primitiveOpen) {
    vrGL.glBegin(vadurov_PrimitiveOf(kind));
    g_vadurov.primitiveOpen = 1;
  }
  for (int i = first; i < end; ++i) {
    if (colour)
      IndexedColour(g, i, colour, options & 3 ? options : 0);
    else
      IndexedColour(g, i, nullptr, 0);
    if (sets && g->texCoords) vrGL.glTexCoord2f(g->texCoords[2 * sets * i], g->texCoords[2 * sets * i + 1]);
    IndexedNormal(g, i);
    const float* p = Position(g, i);
    float out[3] = {p[0], p[1], p[2]};
    // Done on the processor because GL does not allow a matrix change inside an open primitive,
    // and each batched call may bring its own matrix. A null matrix sends the position as stored.
    if (matrix) vadurov_TransformPoint(out, p, matrix);
    vrGL.glVertex3f(out[0], out[1], out[2]);
  }
}
