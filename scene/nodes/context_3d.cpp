// The global 3D context.
#include "scene/nodes/context_3d.h"

#include <new>

#include "render/maths/render_maths.h"

namespace {
// Owns the one 3D context through a file-local pointer, made on request and handed out by the
// getter.
zov_c3DContext* g_context = nullptr;
}

zov_c3DContext::zov_c3DContext() {
  vadurov_MatrixIdentity(m_Projection);
  vadurov_MatrixIdentity(m_View);
  vadurov_MatrixIdentity(m_World);
}

bool zov_Create3DContext() {
  if (!g_context) g_context = new (std::nothrow) zov_c3DContext();
  return g_context != nullptr;
}

void zov_Destroy3DContext() {
  delete g_context;
  // Cleared so that a later create allocates again.
  g_context = nullptr;
}

zov_c3DContext* zov_Get3DContext() { return g_context; }
