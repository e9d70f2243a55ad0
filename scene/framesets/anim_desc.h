// Animation descriptions: named animations of a model's parts, read from a
// parameter file named like the resource. The getters answer their
// defaults when the file did not load.
#pragma once
#include <cstdint>

#include "core/params/param_file.h"
#include "scene/resources/resource.h"

class core_cParam;
class core_cParamNode;

class zov_cAnimDesc : public zov_cResource {
 public:
  // Loads (Load); the parameters are not read.
  zov_cAnimDesc(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  void Unload() override {}
  // The file and "NbAnimation" (default 0). False when it does not load.
  virtual bool Load();

  // "Model" (default "NONE").
  const char* GetModel() const;
  // "NbAnimatedParts" (default 0).
  int GetAnimatedPartCount() const;
  // "Name" (default "NONE") of the i-th "MemberName" node.
  const char* GetMemberName(int i) const;
  // The i-th "Anim" node; null when i is not below the animation count.
  const core_cParamNode* GetAnim(int i) const;
  // The first "Anim" node whose "Label" (default "NONE") is label exactly.
  const core_cParamNode* FindAnim(const char* label) const;
  int32_t GetAnimCount() const { return m_AnimCount; }
  bool IsLoaded() const { return m_File.IsLoaded() != 0; }

 private:
  core_cParamFile m_File;
  int32_t m_AnimCount;
};
