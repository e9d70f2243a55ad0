// The menus' part of every frame, run by the program before the game's
// frame whatever screen is shown: results of workers whose screen may be
// gone are taken over here (the rankings fetch, the login, the nickname
// worker and the service rejoin). Main thread.
#pragma once

void menus_FrameUpkeep();
