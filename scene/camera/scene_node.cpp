// Scene nodes.
#include "scene/camera/scene_node.h"

// Resets a node's fields; a camera runs it twice, first with null.
void zov_cSceneNode::Init(void* owner, uint32_t userWord) {
  SetOwner(owner);
  m_UserWord = userWord;
  m_Flag = 0;
  m_Active = 1;
  m_Aspect = 4.0f / 3.0f;
  m_Word = 0;
  m_Scale[0] = m_Scale[1] = 1.0f;
}
