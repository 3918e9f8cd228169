// How lengths and coordinates are shown and typed: every length input and readout of
// the dialogs takes the unit from here, and the status bar's unit box sets it (stored
// under "measure_unit"). Shown y coordinates are scene y negated while y_axis_is_up.
#pragma once

#include <QtGlobal>

extern quint8 measure_unit; // index into unit_table (model/tables.h)
extern quint8 y_axis_is_up; // shown y coordinates grow upwards
