// Symbols on the 0.1 inch grid of schematics (10000 units), with pins of the standard
// 0.2 inch length; footprints with the manufacturers' package dimensions in millimetres.
#include "parts.h"

#include "model/tables.h"

namespace {

constexpr double body_pen = 1000;  // "Normal" schematic weight
constexpr double plate_pen = 1600; // "SemiBold"
constexpr double silk_pen = mm(0.15);
constexpr qint8 symbol_text = 8;
constexpr qint8 silk_text = 8;

// --- Symbols ---

void draw_resistor(placement& p)
{
    // A pin is given by its outer end, where wires attach, and by the side on which the body lies.
    // From x -30000 its 20000 units reach the body's edge at -10000.
    p.pin(-30000, 0, 1, QStringLiteral("1"), POS_RIGHT, PIN_LINE);
    p.pin(30000, 0, 2, QStringLiteral("2"), POS_LEFT, PIN_LINE);
    // Corner, then size: the box ends at (10000, 4000), level with the inner ends of the pins.
    p.rectangle(-10000, -4000, 20000, 8000, LAYER_NORMAL, body_pen);
}

void draw_capacitor(placement& p)
{
    p.pin(-30000, 0, 1, QStringLiteral("1"), POS_RIGHT, PIN_LINE);
    p.pin(30000, 0, 2, QStringLiteral("2"), POS_LEFT, PIN_LINE);
    // Leads from the pins' inner ends at 10000 either side to the plates, which leave a gap of
    // 4000.
    p.polyline({{-10000, 0}, {-2000, 0}}, LAYER_NORMAL, body_pen);
    p.polyline({{2000, 0}, {10000, 0}}, LAYER_NORMAL, body_pen);
    p.polyline({{-2000, -7000}, {-2000, 7000}}, LAYER_NORMAL, plate_pen);
    p.polyline({{2000, -7000}, {2000, 7000}}, LAYER_NORMAL, plate_pen);
}

void draw_led(placement& p)
{
    // Numbered 1 and 2 like the pads of the 0805 footprint, but named A and K; on the example
    // board pad 1 is the anode side.
    p.pin(-30000, 0, 1, QStringLiteral("A"), POS_RIGHT, PIN_LINE);
    p.pin(30000, 0, 2, QStringLiteral("K"), POS_LEFT, PIN_LINE);
    p.polyline({{-10000, 0}, {-5000, 0}}, LAYER_NORMAL, body_pen);
    p.polyline({{5000, 0}, {10000, 0}}, LAYER_NORMAL, body_pen);
    // The triangle's tip touches the bar drawn next, at x 5000 on the cathode side.
    p.polygon({{-5000, -6000}, {-5000, 6000}, {5000, 0}}, LAYER_NORMAL, body_pen, false);
    p.polyline({{5000, -6000}, {5000, 6000}}, LAYER_NORMAL, body_pen);
    // Light going out.
    p.polyline({{-1000, -8000}, {4000, -13000}}, LAYER_NORMAL, body_pen);
    // The head's corner is the shaft's end, (4000, -13000). The second arrow is the first one
    // moved by (4000, 1000).
    p.polyline({{2000, -13000}, {4000, -13000}, {4000, -11000}}, LAYER_NORMAL, body_pen);
    p.polyline({{3000, -7000}, {8000, -12000}}, LAYER_NORMAL, body_pen);
    p.polyline({{6000, -12000}, {8000, -12000}, {8000, -10000}}, LAYER_NORMAL, body_pen);
}

void draw_connector(placement& p)
{
    // The body's right edge is at x 0, so pins of 20000 units end at x 20000. The example's supply
    // sheet has its wires start there.
    p.rectangle(-10000, -20000, 10000, 40000, LAYER_NORMAL, body_pen);
    p.pin(20000, -10000, 1, QStringLiteral("1"), POS_LEFT, PIN_LINE);
    p.pin(20000, 10000, 2, QStringLiteral("2"), POS_LEFT, PIN_LINE);
}

// One gate's body; the pins of both gates stand at the same places.
void draw_dual_opamp(placement& p)
{
    p.polygon({{-10000, -15000}, {-10000, 15000}, {20000, 0}}, LAYER_NORMAL, body_pen, false);
    // A minus at the height of the inverting input, y -10000; the two strokes after it cross at
    // (-6000, 10000) as the plus of the other input.
    p.polyline({{-8000, -10000}, {-4000, -10000}}, LAYER_NORMAL, body_pen);
    p.polyline({{-8000, 10000}, {-4000, 10000}}, LAYER_NORMAL, body_pen);
    p.polyline({{-6000, 8000}, {-6000, 12000}}, LAYER_NORMAL, body_pen);
    struct gate_pins
    {
        int inverting, non_inverting, output;
    };
    // Pin numbers in the order of the struct: gate 1 has IN- 2, IN+ 3 and OUT 1. Supply pins 4 and
    // 8 belong to no gate and are listed in the symbol's ungated text instead.
    const gate_pins gates[2] = {{2, 3, 1}, {6, 5, 7}};
    // Adds the pins of both gates, marked with part g + 1, so pin 6 is IN- of part 2 and lies
    // exactly on pin 2 of part 1.
    for (int g = 0; g < 2; ++g) {
        p.partpin(-30000, -10000, gates[g].inverting, QStringLiteral("IN-"), POS_RIGHT, PIN_LINE, g + 1);
        p.partpin(-30000, 10000, gates[g].non_inverting, QStringLiteral("IN+"), POS_RIGHT, PIN_LINE, g + 1);
        p.partpin(40000, 0, gates[g].output, QStringLiteral("OUT"), POS_LEFT, PIN_LINE, g + 1);
    }
}

// --- Footprints ---

constexpr quint8 top = LAYER_COPPER_TOP;
// Pads from top to bottom are the drilled ones; surface pads use top for both layers and a drill
// of 0.
constexpr quint8 bottom = LAYER_COPPER_BOTTOM;

// 0805 chip (2.0 x 1.25 mm): pads 1.0 x 1.3 mm, 1.9 mm apart.
void draw_0805(placement& p)
{
    p.pad(-mm(0.95), 0, 1, PAD_RECTANGLE, mm(1.0), mm(1.3), 0, top, top);
    p.pad(mm(0.95), 0, 2, PAD_RECTANGLE, mm(1.0), mm(1.3), 0, top, top);
    // The silk lines stay off the copper: the pads end at y 0.65 and the lines are at 0.95.
    p.polyline({{-mm(0.3), -mm(0.95)}, {mm(0.3), -mm(0.95)}}, LAYER_SILK_TOP, silk_pen);
    p.polyline({{-mm(0.3), mm(0.95)}, {mm(0.3), mm(0.95)}}, LAYER_SILK_TOP, silk_pen);
}

// SOIC-8 (4.9 x 3.9 mm body): 1.27 mm pitch, pads 0.6 x 1.5 mm, rows 5.4 mm apart.
// Pin 1 at the lower left, counted anticlockwise as seen from the top.
void draw_soic8(placement& p)
{
    for (int i = 0; i < 4; ++i) {
        // Left to right along the lower row: pads 1 to 4 at x -1.905, -0.635, 0.635 and 1.905. The
        // upper row runs back from the right, so pad 8 ends up above pad 1.
        p.pad(-mm(1.905) + i * mm(1.27), mm(2.7), 1 + i, PAD_RECTANGLE, mm(0.6), mm(1.5), 0, top, top);
        p.pad(mm(1.905) - i * mm(1.27), -mm(2.7), 5 + i, PAD_RECTANGLE, mm(0.6), mm(1.5), 0, top, top);
    }
    // Drawn narrower than the body, to y 1.6, because the pads begin at 2.7 - 0.75 = 1.95.
    p.rectangle(-mm(2.45), -mm(1.6), mm(4.9), mm(3.2), LAYER_SILK_TOP, silk_pen);
    // Marks the corner of pin 1.
    p.ellipse(-mm(2.1), mm(0.6), mm(0.5), mm(0.5), LAYER_SILK_TOP, silk_pen, true);
}

// DIP-8 (300 mil): 2.54 mm pitch, rows 7.62 mm apart, 0.8 mm drills in 1.6 mm pads,
// pin 1 square.
void draw_dip8(placement& p)
{
    // Same numbering as the SOIC, with rows at y 3.81 and -3.81. The square shape is tested in the
    // lower row alone, as pad 1 is there.
    for (int i = 0; i < 4; ++i) {
        p.pad(-mm(3.81) + i * mm(2.54), mm(3.81), 1 + i, i == 0 ? PAD_RECTANGLE : PAD_ROUND, mm(1.6), mm(1.6),
              mm(0.8), top, bottom);
        p.pad(mm(3.81) - i * mm(2.54), -mm(3.81), 5 + i, PAD_ROUND, mm(1.6), mm(1.6), mm(0.8), top, bottom);
    }
    // Kept between the rows: the box ends at y 2.8 and the pads begin at 3.81 - 0.8 = 3.01.
    p.rectangle(-mm(5.0), -mm(2.8), mm(10.0), mm(5.6), LAYER_SILK_TOP, silk_pen);
    // The notch at the end by pins 1 and 8, five points approximating an arc 0.8 mm deep.
    p.polyline({{-mm(5.0), -mm(0.8)},
                {-mm(4.5), -mm(0.65)},
                {-mm(4.2), 0},
                {-mm(4.5), mm(0.65)},
                {-mm(5.0), mm(0.8)}},
               LAYER_SILK_TOP, silk_pen);
}

// 2-pin header: 2.54 mm pitch, 1.0 mm drills in 1.7 mm pads, pin 1 square.
void draw_header2(placement& p)
{
    p.pad(0, -mm(1.27), 1, PAD_RECTANGLE, mm(1.7), mm(1.7), mm(1.0), top, bottom);
    p.pad(0, mm(1.27), 2, PAD_ROUND, mm(1.7), mm(1.7), mm(1.0), top, bottom);
    p.rectangle(-mm(1.27), -mm(2.54), mm(2.54), mm(5.08), LAYER_SILK_TOP, silk_pen);
}

} // namespace

// The four points at the end are offsets for ident and value, first upright, then turned. Turned,
// the resistor is 8000 wide and reaches x 4000, so its labels start at 7000, to the right of it.
const symbol_kind symbol_resistor = {"Resistor.ssf",
                                     "R",
                                     "10k",
                                     "0805;0805.pff",
                                     1,
                                     "",
                                     false,
                                     draw_resistor,
                                     {-10000, -6000},
                                     {-10000, 12000},
                                     {7000, -1000},
                                     {7000, 7000}};
const symbol_kind symbol_capacitor = {"Capacitor.ssf",
                                      "C",
                                      "100n",
                                      "0805;0805.pff",
                                      1,
                                      "",
                                      false,
                                      draw_capacitor,
                                      {-10000, -9000},
                                      {-10000, 15000},
                                      {9000, -1000},
                                      {9000, 7000}};
const symbol_kind symbol_led = {
    "LED.ssf",       "D",           "red",       "0805;0805.pff", 1, "", false, draw_led, {-22000, -6000},
    {-10000, 15000}, {9000, -1000}, {9000, 7000}};
// The devices text pairs a name with a footprint file. That file name is written again in
// footprint_header2 and in the example project, and the three must agree.
const symbol_kind symbol_connector = {"Connector_2.ssf",
                                      "J",
                                      "Supply",
                                      "Header 1x2;HDR-1x2.pff",
                                      1,
                                      "",
                                      true,
                                      draw_connector,
                                      {-10000, -22000},
                                      {-10000, 28000},
                                      {-22000, 12000},
                                      {-22000, 20000}};
// Two devices, so two pairs: the SOIC and the DIP. The ungated text pairs pin numbers with nets, 4
// with GND and 8 with VCC, which completes the eight pins of the package.
const symbol_kind symbol_dual_opamp = {"Dual_OpAmp.ssf",
                                       "U",
                                       "LM358",
                                       "LM358 SOIC;SOIC-8.pff;LM358 DIP;DIP-8.pff",
                                       2,
                                       "4;GND;8;VCC",
                                       true,
                                       draw_dual_opamp,
                                       {2000, -10000},
                                       {2000, 16000},
                                       {2000, -10000},
                                       {2000, 16000}};
// The library writer goes through this list; a kind missing from it can still be drawn in the
// example but gets no symbol file.
const symbol_kind* const symbol_kinds[5] = {&symbol_resistor, &symbol_capacitor, &symbol_led,
                                            &symbol_connector, &symbol_dual_opamp};

const footprint_kind footprint_0805 = {"0805.pff", draw_0805, {-mm(1.5), -mm(1.3)}};
// The ident goes to the right of the body, whose outline ends at x 2.45, since there are pads
// above and below.
const footprint_kind footprint_soic8 = {"SOIC-8.pff", draw_soic8, {mm(2.8), mm(0.7)}};
const footprint_kind footprint_dip8 = {"DIP-8.pff", draw_dip8, {-mm(5.0), -mm(5.0)}};
const footprint_kind footprint_header2 = {"HDR-1x2.pff", draw_header2, {-mm(1.27), -mm(3.0)}};
// Includes the DIP-8, which the example board does not use but the op-amp's devices text refers
// to.
const footprint_kind* const footprint_kinds[4] = {&footprint_0805, &footprint_soic8, &footprint_dip8,
                                                  &footprint_header2};

void draw_symbol(const symbol_kind& kind, placement& p)
{
    // The body and pins are drawn while the turn still applies; the labels below must come after
    // it.
    kind.draw(p);
    // Labels read left to right whatever the turn (upright and vertical schematic texts
    // differ in more than their anchor); their places are given for both. Both stand
    // on their baseline, the value below the ident.
    const QPoint ident = p.turned ? kind.ident_turned_at : kind.ident_at;
    // The turned places are already offsets on the sheet and must not be turned again. R1, turned
    // at (-100000, -50000), has its ident at (-93000, -51000).
    const QPoint value = p.turned ? kind.value_turned_at : kind.value_at;
    const bool turned = p.turned;
    p.turned = false;
    p.label(OBJ_IDENT, ident.x(), ident.y(), LAYER_NORMAL, symbol_text, POS_RIGHT);
    p.label(OBJ_VALUE, value.x(), value.y(), LAYER_NORMAL, symbol_text, POS_RIGHT);
    // The placement is the caller's, passed by reference, so it gets its turn back.
    p.turned = turned;
}

void draw_footprint(const footprint_kind& kind, placement& p)
{
    kind.draw(p);
    // Here the turn stays on, unlike in draw_symbol, so one place serves both positions and the
    // ident turns with the part. The value gets no label on the board.
    p.label(OBJ_IDENT, kind.ident_at.x(), kind.ident_at.y(), LAYER_SILK_TOP, silk_text, POS_RIGHT);
}
