// Stand-in for the 2D scene framework: the drawing device's own calls.
#include "scene/scene_standin.h"

zov_c2DDrawDevice::zov_c2DDrawDevice() : m_Figures{0, 0, 0, 0, 0}, m_FrameCount(0) {}

// No display object exists yet: the window is the only display.
void* zov_c2DDrawDevice::Init(void* argument) { return nullptr; }

void zov_c2DDrawDevice::BeginFrame() { ++m_FrameCount; }

void* zov_c2DDrawDevice::CreateDisplay() { return nullptr; }
