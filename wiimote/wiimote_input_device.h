// A Wii remote as an input device: thirteen inputs (the pad and nine
// buttons) bound to actions, the pointer from the infrared camera, and the
// rumble motor. Reached only through Connect, which this program never calls.
#pragma once
#include "platform/input/input_device.h"
#include "wiimote/wiimote.h"

class vrWiimoteDevice : public vrInputDevice {
 public:
  enum {
    InputRight, InputLeft, InputUp, InputDown, InputButtonA, InputButtonB, InputHome,
    InputPlus, InputMinus, InputButton1, InputButton2, InputButtonZ, InputButtonC,
    InputUndefined, InputCount, ActionCount = 32, ConnectTries = 300
  };
  // Extra data handed out with the state: floats, see Poll.
  enum {
    DataAccelX = 2, DataAccelY, DataAccelZ, DataPointerX = 6, DataPointerY, DataPointerSeen,
    DataExtension = 10, DataStickX = 12, DataStickY, DataCount
  };

  explicit vrWiimoteDevice(int player);

  // Looks for a remote (up to ConnectTries times), lights the player's LED
  // and picks the report type; 1 when connected.
  int Connect();

  void Reset() override;
  void EnumKeys(vrEnumKeysCallback callback, void* context) override;
  void SetBinding(int code, int action) override;
  void GetBinding(int action, vrBindableKey* key) override;
  void Poll() override;
  void GetState(vrActionState* state) override;
  void SetRumble(int on) override;

  static const char* InputName(int input);
  static uint32_t ButtonMask(int input);

  Wiimote remote;
  int connected = 0;
  uint8_t inputOf[ActionCount];  // action -> input
  uint32_t buttons = 0, pressedButtons = 0, releasedButtons = 0;
  float data[DataCount] = {};
  int rumble = 0;  // as last set on the remote

 private:
  uint32_t Bits(uint32_t buttonWord, int16_t* x, int16_t* y) const;
};
