// The mouse as an input device: ten inputs (four motion directions, the
// wheel's two, three buttons, and an undefined one) bound to actions.
#pragma once
#include "platform/input/input_device.h"

class vrMouseDevice : public vrInputDevice {
 public:
  enum {
    InputRight, InputLeft, InputUp, InputDown, InputForward, InputBackward,
    InputLButton, InputRButton, InputMButton, InputUndefined, InputCount,
    ActionCount = 32
  };

  struct Sample {
    int32_t dx, dy, dwheel;
    uint8_t buttons[3];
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
  int32_t lastX = 0, lastY = 0, lastWheel = 0;  // at the last poll
  float position[2] = {0.0f, 0.0f};            // pointer x, y in window pixels
  int pressedByCode = 0;

 private:
  uint32_t Bits(const Sample& s) const;
};
