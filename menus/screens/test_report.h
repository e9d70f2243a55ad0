// Test-only reports, off by default. With VIVAR_TEST_REPORT=1 in its
// environment the program says on standard output what a display test that
// drives it from outside cannot tell for sure from a picture: the screen
// that shows out of its switch and fade ("shown MenuOptions"), the support
// page's countdown as it changes and whether its Ok was shown when a click's
// release was read, and the keys the nickname screen reads and whether its
// fade-in still ran. The reports never steer a test's aim. Main thread only.
#pragma once

// True when the reports are on (the environment is read once).
bool menus_TestReportOn();
// One line of its own, printf-style, on standard output and flushed;
// nothing when off.
void menus_TestReport(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Once a frame: "shown <type>" in the frame the project's switch and its
// fade are over on a screen, once a switch.
void menus_TestReportScreenShown();
// True while the project's switch or fade runs (the screen may take keys
// from the fade-in's first frame on).
bool menus_TestReportFading();
