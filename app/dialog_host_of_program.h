// The program's answer to what its dialogs ask (dialogs/dialog_host.h): the open file
// and its documents from the program-wide globals (app/globals.h), the window from
// main_window, with nothing done while there is no window (the splash, tests that
// build none). Installed for the whole run before main begins (app/globals.cpp).
#pragma once

class dialog_host;

dialog_host* program_dialog_host();
