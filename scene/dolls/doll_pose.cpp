// Reading and writing pose records.
#include "scene/dolls/doll_pose.h"

#include "core/params/param_tree.h"
#include "core/util/little_endian.h"

// Converts pose records between their 18 little-endian bytes and a struct, field by field, so
// neither struct padding nor the machine's byte order matters; neither conversion checks its
// buffer, so the pose count has to be taken first.
zov_DollPose zov_DollReadPose(const uint8_t* r) {
  zov_DollPose p;
  p.part = static_cast<int16_t>(vrLoad16LE(r));
  p.frame = static_cast<int16_t>(vrLoad16LE(r + 2));
  p.x = static_cast<int16_t>(vrLoad16LE(r + 4));
  p.y = static_cast<int16_t>(vrLoad16LE(r + 6));
  p.angle = static_cast<int16_t>(vrLoad16LE(r + 8));
  p.priority = static_cast<int8_t>(r[10]);
  p.alpha = r[11];
  p.flipX = r[12];
  p.flipY = r[13];
  p.scaleX = vrLoad16LE(r + 14);
  p.scaleY = vrLoad16LE(r + 16);
  return p;
}

void zov_DollWritePose(const zov_DollPose& p, uint8_t* r) {
  vrStore16LE(r, static_cast<uint16_t>(p.part));
  vrStore16LE(r + 2, static_cast<uint16_t>(p.frame));
  vrStore16LE(r + 4, static_cast<uint16_t>(p.x));
  vrStore16LE(r + 6, static_cast<uint16_t>(p.y));
  vrStore16LE(r + 8, static_cast<uint16_t>(p.angle));
  r[10] = static_cast<uint8_t>(p.priority);
  r[11] = p.alpha;
  r[12] = p.flipX;
  r[13] = p.flipY;
  vrStore16LE(r + 14, p.scaleX);
  vrStore16LE(r + 16, p.scaleY);
}

int32_t zov_DollPoseCount(const core_cParamNode* frame) {
  if (!frame) return -1;
  const int n = frame->GetInt("NbMember", 0);
  if (n < 0) return -1;
  // The 64-bit product cannot wrap for any int count; 3 poses need 54 bytes, and a node holding
  // more is accepted.
  if (static_cast<uint64_t>(n) * ZOV_DOLL_POSE_SIZE > frame->GetDataSize()) return -1;
  // An empty frame may have null data, since no record is read from it.
  if (n > 0 && !frame->GetData()) return -1;
  return n;
}
