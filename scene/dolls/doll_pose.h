// Pose records of doll files: one per member shown in a frame, 18 bytes,
// little-endian, in a "Frame" node's data ("NbMember" of them):
//   0  2  part index (signed) into the doll's animated parts
//   2  2  frame of the member's frame set (signed); negative hides the member
//   4  2  x      6  2  y      8  2  angle (4096 per turn)
//   10 1  drawing priority (signed)      11 1  alpha in percent
//   12 1  flip x     13 1  flip y  (non-zero flips)
//   14 2  scale x in percent (unsigned)  16 2  scale y in percent (unsigned)
#pragma once
#include <cstdint>

class core_cParamNode;

enum { ZOV_DOLL_POSE_SIZE = 18 };

struct zov_DollPose {
  int16_t part;
  int16_t frame;
  int16_t x, y;
  int16_t angle;
  int8_t priority;
  uint8_t alpha;
  uint8_t flipX, flipY;
  uint16_t scaleX, scaleY;
};

zov_DollPose zov_DollReadPose(const uint8_t* record);
void zov_DollWritePose(const zov_DollPose& pose, uint8_t* record);

// The frame's pose count ("NbMember"); -1 when it is negative or its
// records do not fit the node's data.
int32_t zov_DollPoseCount(const core_cParamNode* frame);
