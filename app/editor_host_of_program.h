// The program's answer to what its views ask (editor/editor_host.h): the open file and
// its documents from the program-wide globals (app/globals.h), the window from
// main_window, with nothing done while there is no window (the splash, the part preview
// built before it, tests that build none).
#pragma once

class editor_host;

// The one host every view of the program is built with.
editor_host* program_editor_host();
