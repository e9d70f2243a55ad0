// The one 3D context: three transform records (projection, view, world)
// the 3D scene reads while it draws. Made at start-up, destroyed at exit.
#pragma once

class zov_c3DContext {
 public:
  zov_c3DContext();  // the three records the identity
  float m_Projection[16];
  float m_View[16];
  float m_World[16];
};

// Makes the context (nothing when it exists); false when memory is short.
bool zov_Create3DContext();
void zov_Destroy3DContext();
// Null before zov_Create3DContext and after zov_Destroy3DContext.
zov_c3DContext* zov_Get3DContext();
