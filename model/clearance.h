// Copper clearance settings, program-wide. Every new board view resets them; the DRC
// dialog sets them; touch tests run with the three active values at 0.
#pragma once

#include <QtGlobal>

extern qint32 line_to_line;  // neither object is a pad or via
extern qint32 line_to_via;   // exactly one is
extern qint32 via_to_via;    // both are
extern qint32 check_line_to_line;
extern qint32 check_line_to_via;
extern qint32 check_via_to_via;
extern quint8 realtime_drc;      // routing tests each committed segment
extern quint8 insulation_check;  // routing also tests low insulation

// The values every new board view starts with.
void reset_clearance_settings();
