/*
 * Defines the shared display settings, starting with unit_table's first unit and y upwards.
 */
#include "dialogs/display_unit.h"

quint8 measure_unit = 0;
quint8 y_axis_is_up = 1;
