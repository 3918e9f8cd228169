// The library parts of the examples: schematic symbols and PCB footprints, each drawn by
// one function into a placement, so that the library files and the parts placed in the
// example project are the same drawing.
#pragma once

#include "placement.h"

// A schematic symbol: its library fields and its drawing. Local origin = anchor.
struct symbol_kind
{
    const char* file;     // below Library/SDT
    const char* alias;    // ident prefix
    const char* value;    // value given to a placed part
    const char* devices;  // device;footprint pairs
    int gates;            // 1, or the gates of a multi-gate part
    const char* ungated;  // pins outside the gates: pin;net pairs
    bool numbers_visible; // pin numbers shown
    void (*draw)(placement& p);
    // Where the ident and value labels stand, upright and turned a quarter turn.
    QPoint ident_at, value_at, ident_turned_at, value_turned_at;
};

// A footprint: its drawing, with the ident on the top silk screen.
struct footprint_kind
{
    const char* file; // below Library/PCB, also the footprint link
    void (*draw)(placement& p);
    QPoint ident_at;
};

extern const symbol_kind symbol_resistor;
extern const symbol_kind symbol_capacitor;
extern const symbol_kind symbol_led;
extern const symbol_kind symbol_connector;
extern const symbol_kind symbol_dual_opamp;
extern const symbol_kind* const symbol_kinds[5];

extern const footprint_kind footprint_0805;
extern const footprint_kind footprint_soic8;
extern const footprint_kind footprint_dip8;
extern const footprint_kind footprint_header2;
extern const footprint_kind* const footprint_kinds[4];

// The drawing of the symbol, with its ident and value labels (turned or not).
void draw_symbol(const symbol_kind& kind, placement& p);
// The drawing of the footprint with its ident.
void draw_footprint(const footprint_kind& kind, placement& p);
