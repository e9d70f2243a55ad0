// The keyboard as an input device: 32 actions bound to key codes.
#pragma once
#include "platform/input/input_device.h"

// Keeps a key code and two frames of down flags for each action. The flags are indexed by action
// and not by key, so one key can serve several actions.
class vrKeyboardDevice : public vrInputDevice {
 public:
  enum { ActionCount = 32 };

  void Reset() override;
  void EnumKeys(vrEnumKeysCallback callback, void* context) override;
  void SetBinding(int code, int action) override;
  void GetBinding(int action, vrBindableKey* key) override;
  void Poll() override;
  void GetState(vrActionState* state) override;
  void PressActions(const vrActionState* actions) override;
  void ClearActions() override;
  void EndFrame() override;

  uint16_t binding[ActionCount];
  uint8_t current[ActionCount];
  uint8_t previous[ActionCount];
};
