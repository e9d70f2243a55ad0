// Stands in for the driver until it exists: finds no remote, so nothing is
// ever connected and every request is a no-op.
#include <cstring>

#include "wiimote/wiimote.h"

Wiimote::Wiimote() { std::memset(&state, 0, sizeof state); }
Wiimote::~Wiimote() {}

bool Wiimote::Connect(int, int) { return false; }
bool Wiimote::IsConnected() const { return false; }
bool Wiimote::IsBalanceBoard() const {
  return state.extensionConnected && state.extensionType == BalanceBoard;
}
bool Wiimote::MotionPlusDetected() const { return false; }
bool Wiimote::MotionPlusEnabled() const { return false; }
bool Wiimote::EnableMotionPlus() { return false; }
bool Wiimote::DisableMotionPlus() { return false; }
void Wiimote::SetReportType(int, int) {}
void Wiimote::SetLEDs(uint8_t) {}
void Wiimote::SetRumble(bool) {}
uint32_t Wiimote::RefreshState() { return 0; }
bool Wiimote::ConnectionLost() const { return false; }
