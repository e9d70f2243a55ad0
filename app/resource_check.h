// The resource archive beside the program ("resource.dat": cards, sprites,
// the splash, sound effects): without it the game cannot be played. Start-up
// checks the file whole before anything relies on it; when it is missing or
// damaged the program names it (and the first damaged entries, named from
// the build's list of the packed files, or by key) on standard error, shows
// them in the window once the window is up (in place of the first screen),
// and ends with status 1 when the player closes the window, presses Escape
// or Enter, or clicks. The program's other archives stay optional. Main thread only.
#pragma once

// Exit status of a program whose resource archive cannot be used.
enum { APP_RESOURCE_EXIT_STATUS = 1 };

// Checks the archive in the program's folder; on failure prints the line
// on standard error and sets the program's exit status. True when sound.
bool app_CheckResourceArchive();
// Once the window layer is up: unpacks every packed block of a sound archive
// on a worker thread (some 10 MB, kept off the start's own path); its
// outcome is taken by app_ShowResourceProblem.
void app_StartResourceBlockCheck();
// The same check here and now, told at once (a start whose window layer
// failed ends before any screen).
void app_CheckResourceBlocksNow();
// After the game's start-up (waiting for the block check): when a check
// failed, or a load found an entry the archive cannot give, and the window
// is open, the first screen is dropped and the message shown instead.
void app_ShowResourceProblem();
// Why the archive cannot be used, as standard error tells it ("damaged
// header", "background.png is damaged"...); "" while nothing found it
// unusable. For a caller that runs the start-up and frames itself: an entry
// refused by a load since (a picture, a frame-set description) is told here
// and then, as the program's own loop tells it.
const char* app_ResourceArchiveProblem();
// Once a frame: an entry the archive cannot give, found by a load since (a
// picture, a font list or a sound a screen needs), is named on standard
// error with the archive, sets the exit status and replaces the game on
// the screen by the message; when the message is shown, closes the window
// on the player's key (Escape, Enter) or click.
void app_ResourceProblemFrame();
