// A joystick as an input device: six directions and sixteen buttons.
#pragma once
#include "platform/input/input_device.h"

// Holds the latest sample of one joystick and the one before it, from which the pressed and
// released actions are worked out.
class vrJoystickDevice : public vrInputDevice {
 public:
  enum {
    InputRight, InputLeft, InputUp, InputDown, InputForward, InputBackward,
    // Directions are inputs 0..5 and buttons 6..21, so button b is InputButton0 + b and InputCount
    // is 6 + 16 = 22.
    InputButton0, InputCount = 22, ButtonCount = 16, ActionCount = 32
  };

  struct Sample {
    float axes[3];
    uint8_t buttons[ButtonCount];
    int16_t x, y, z;
  };

  void Reset() override;
  void EnumKeys(vrEnumKeysCallback callback, void* context) override;
  void SetBinding(int code, int action) override;
  void GetBinding(int action, vrBindableKey* key) override;
  void Poll() override;
  void GetState(vrActionState* state) override;
  void PressActions(const vrActionState* actions) override;
  void ClearActions() override;
  void EndFrame() override;

  static const char* InputName(int input);

  uint8_t binding[ActionCount];  // action -> input
  Sample current{};
  Sample previous{};

 private:
  uint32_t Bits(const Sample& s) const;
};
