// The start screens' creators given to the game's class table. Called
// once, through menus_RegisterScreens, before the game starts.
#pragma once

// For tests only, VIVAR_TEST_SERVICE_PORT and VIVAR_TEST_CHAT_PORT in the
// environment move the web service (and its second port, 10 above) and the
// chat server off their fixed ports 3500 and 6665.
// The count of rows filled.
int menus_RegisterStartScreens();
