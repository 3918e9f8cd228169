// Gives every wire of every schematic the schematic wire width of the settings
// (sch_pen_width_wire), as the drawing-style settings ask when they are accepted.
#pragma once

// Not undoable. When any wire changed, the file is marked modified, since the widths
// are saved with it.
void apply_wire_pen_width();
