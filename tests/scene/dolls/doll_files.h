// Doll test files: a model (".mdl") of named members and a doll file
// (".dol") of animated parts and poses, written with the parameter-file
// writer.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "scene/dolls/doll_pose.h"
#include "tools/paramfile/param_writer.h"

namespace dollfiles {

using Fields = std::vector<std::pair<std::string, std::string>>;

inline paramwriter::Node N(const std::string& name, const Fields& fields,
                           const std::vector<paramwriter::Node>& children = {}) {
  paramwriter::Node n;
  n.name = name;
  n.fields = fields;
  n.children = children;
  return n;
}

// A frame with the given poses; nbMember overrides the count when >= 0.
inline paramwriter::Node Frame(const std::vector<zov_DollPose>& poses, int nbMember = -1) {
  paramwriter::Node n = N("Frame", {{"NbMember", std::to_string(nbMember >= 0 ? nbMember : int(poses.size()))}});
  n.leaf = true;
  n.data.resize(poses.size() * ZOV_DOLL_POSE_SIZE);
  for (size_t i = 0; i < poses.size(); ++i) zov_DollWritePose(poses[i], n.data.data() + i * ZOV_DOLL_POSE_SIZE);
  return n;
}

inline zov_DollPose Pose(int16_t part, int16_t frame, int16_t x = 0, int16_t y = 0, uint16_t scale = 100) {
  zov_DollPose p = {};
  p.part = part;
  p.frame = frame;
  p.x = x;
  p.y = y;
  p.alpha = 100;
  p.scaleX = p.scaleY = scale;
  return p;
}

// A model of members named by names, each a root "Sprite".
inline paramwriter::Node Model(const std::vector<std::string>& names) {
  paramwriter::Node root = N("Model", {{"NbMembers", std::to_string(names.size())}});
  root.children.push_back(N("Img", {{"name", "doll_parts"}}));
  for (const std::string& n : names)
    root.children.push_back(N("Sprite", {{"Name", n}, {"id", "0"}, {"scale_x", "100"}, {"scale_y", "100"}}));
  return root;
}

// A doll file: the model, the parts by member name, the animations.
inline paramwriter::Node Doll(const std::string& model, const std::vector<std::string>& parts,
                              const std::vector<paramwriter::Node>& anims) {
  paramwriter::Node root = N("Doll", {{"Model", model},
                                      {"NbAnimatedParts", std::to_string(parts.size())},
                                      {"NbAnimation", std::to_string(anims.size())}});
  for (const std::string& p : parts) root.children.push_back(N("MemberName", {{"Name", p}}));
  for (const paramwriter::Node& a : anims) root.children.push_back(a);
  return root;
}

inline paramwriter::Node Anim(const std::string& label, int loop, const std::vector<paramwriter::Node>& frames,
                              int nbFrame = -1) {
  return N("Anim",
           {{"Label", label}, {"NbFrame", std::to_string(nbFrame >= 0 ? nbFrame : int(frames.size()))},
            {"Loop", std::to_string(loop)}},
           frames);
}

inline std::vector<uint8_t> Bytes(const paramwriter::Node& root) {
  std::vector<uint8_t> bytes;
  std::string error;
  paramwriter::Write(root, paramwriter::Options(), &bytes, &error);
  return bytes;
}

}  // namespace dollfiles
