// The registry's device calls: the device's start, its display factory and
// its frame. They sit beside the drawing device they drive.
#include "core/params/profile.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"

zov_cDisplayDevice* zov_cResRegistry::InitDevice(void* argument) {
  s_MainDisplay = s_Device ? s_Device->Init(argument) : nullptr;
  return s_MainDisplay;
}

zov_cDisplayDevice* zov_cResRegistry::CreateDisplay() {
  return s_Device ? s_Device->CreateDisplay(nullptr, 0, 0, g_Profile.m_Width, g_Profile.m_Height, 0) : nullptr;
}

void zov_cResRegistry::BeginFrame() {
  if (s_Device) s_Device->BeginFrame();
}
