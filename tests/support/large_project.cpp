/*
 * Fills a main window with sheets and a board of generated parts and saves them as a project file.
 * The board is built from the same running numbers as the sheets, so a part has the same ident and
 * idstamp in both places. The window owns the documents, and each document_fixture here only
 * borrows one for its builders. Bounds are computed after all objects have their geometry and
 * before the save. At least one sheet is needed, because the number of sheets is a divisor.
 */
#include "support/large_project.h"

#include "support/fixtures.h"

#include "app/file_saving.h"
#include "app/globals.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QVector>

namespace ostrel_test {

namespace {

// Sheet parts on a 0.1 inch grid, footprints 0.2 inch apart; 1e-5 inch.
constexpr int sheet_columns = 20;
// A resistor measures 40000 from pin to pin, so this pitch leaves 20000 for the wire to the next
// one. A gate is 60000 wide and its pitch leaves 40000.
constexpr int resistor_pitch_x = 60000;
constexpr int resistor_pitch_y = 40000;
constexpr int gate_pitch_x = 100000;
constexpr int gate_pitch_y = 60000;
constexpr int board_columns = 40;
constexpr int board_pitch = 20000;
// One resistor in so many is wired to the one before it (a sheet wire and a track).
constexpr int wired_every = 5;

// No text is set: an ident or value label gets only its kind, place and size here.
object_data* label(document_fixture& doc, myComponent* owner, quint8 kind, QPoint at, quint8 layer,
                   qint8 height)
{
    object_data* o = doc.object(kind, layer);
    o->point1 = at;
    o->font_height = height;
    o->textposition = POS_RIGHT;
    owner->append_object(o);
    return o;
}

object_data* sheet_pin(document_fixture& doc, myComponent* owner, QPoint at, int number, char letter)
{
    node_data* n = doc.node(at.x(), at.y());
    object_data* p = doc.object(OBJ_PIN, LAYER_WIRE);
    // doc.object() knows nothing of nodes, so pin and node are linked here in both directions.
    p->node1 = n;
    p->point1 = at;
    n->terminal = p;
    p->number = number;
    p->text = QString::number(number);
    p->textposition = letter;
    p->font_height = 8;
    owner->append_object(p);
    return p;
}

// Resistors pass idstamps from 1 and op-amps from 10001, so the two ranges stay apart up to 10000
// resistors.
myComponent* part(document_fixture& doc, const QString& alias, const QString& ident, const QString& value,
                  const QString& footprint, qint32 idstamp, int gates, int gate)
{
    myComponent* c = doc.component(alias, ident, value);
    c->footprintlink = footprint;
    c->idstamp = idstamp;
    c->partcount = gates;
    c->part = gate;
    return c;
}

// Pins 1 and 2 on the left and right end; no body, so that the sheets stay light.
myComponent* resistor(document_fixture& doc, int i, QPoint at)
{
    myComponent* c = part(doc, QStringLiteral("R"), QStringLiteral("R%1").arg(i + 1), QStringLiteral("10k"),
                          QStringLiteral("0805.pff"), i + 1, 1, 1);
    c->anchorpoint = at;
    // The pins go in before the labels, because write_large_project takes objects 0 and 1 as pins
    // 1 and 2 when it draws wires.
    sheet_pin(doc, c, at, 1, POS_LEFT);
    sheet_pin(doc, c, at + QPoint(40000, 0), 2, POS_RIGHT);
    label(doc, c, OBJ_IDENT, at + QPoint(10000, -10000), LAYER_NORMAL, 8);
    label(doc, c, OBJ_VALUE, at + QPoint(10000, 15000), LAYER_NORMAL, 8);
    return c;
}

// One gate of a dual op-amp: the partpins of both gates (inputs 1, 2 and output 3 of
// gate A, 5, 6 and 7 of gate B), a pin on a node for each of its own, the supply pins
// 8 and 4 outside the gates.
myComponent* opamp_gate(document_fixture& doc, int d, int gate, QPoint at)
{
    // Both gates of one op-amp share ident and idstamp and differ in the part number, which is the
    // gate.
    myComponent* c = part(doc, QStringLiteral("U"), QStringLiteral("U%1").arg(d + 1), QStringLiteral("LM358"),
                          QStringLiteral("SOIC-8.pff"), 10001 + d, 2, gate);
    c->anchorpoint = at;
    c->ungatedpins = QStringLiteral("8;VCC;4;GND");
    const QPoint places[3] = {at, at + QPoint(0, 20000), at + QPoint(60000, 10000)};
    const char letters[3] = {POS_LEFT, POS_LEFT, POS_RIGHT};
    for (int g = 1; g <= 2; ++g)
        for (int k = 0; k < 3; ++k) {
            // Gate 1 gets 1, 2 and 3, gate 2 gets 5, 6 and 7.
            const int number = (g == 1 ? 1 : 5) + k;
            object_data* pp = doc.object(OBJ_PARTPIN, LAYER_WIRE);
            pp->point1 = places[k];
            pp->number = number;
            pp->text = QString::number(number);
            pp->textposition = letters[k];
            pp->font_height = 8;
            // In a partpin the drill field holds the number of the gate it belongs to.
            pp->drill = g;
            c->append_object(pp);
            // The partpins of both gates lie on the same three places; only those of this gate get
            // a real pin with a node.
            if (g == gate) sheet_pin(doc, c, places[k], number, letters[k]);
        }
    object_data* body = doc.object(OBJ_POLYGON, LAYER_NORMAL);
    body->points = {at + QPoint(10000, -10000), at + QPoint(10000, 30000), at + QPoint(50000, 10000)};
    body->penwidth = 1000;
    c->append_object(body);
    label(doc, c, OBJ_IDENT, at + QPoint(30000, -15000), LAYER_NORMAL, 8);
    label(doc, c, OBJ_VALUE, at + QPoint(30000, 35000), LAYER_NORMAL, 8);
    return c;
}

object_data* board_pad(document_fixture& doc, myComponent* owner, QPoint at, int number, int width,
                       int height)
{
    // No drill and the same layer twice: the pad lies on the top copper only.
    return doc.pad(owner, doc.node(at.x(), at.y()), number, width, height, 0, LAYER_COPPER_TOP,
                   LAYER_COPPER_TOP, PAD_RECTANGLE);
}

// As the library's 0805.pff: two pads and the ident.
myComponent* resistor_footprint(document_fixture& doc, int i, QPoint at, object_data** pads)
{
    myComponent* c = part(doc, QStringLiteral("R"), QStringLiteral("R%1").arg(i + 1), QStringLiteral("10k"),
                          QStringLiteral("0805.pff"), i + 1, 1, 1);
    c->anchorpoint = at;
    // The pads go back through the array, which needs room for two, so that the caller can run
    // tracks between their nodes.
    pads[0] = board_pad(doc, c, at + QPoint(-3740, 0), 1, 3937, 5118);
    pads[1] = board_pad(doc, c, at + QPoint(3740, 0), 2, 3937, 5118);
    label(doc, c, OBJ_IDENT, at + QPoint(-5906, -5118), LAYER_SILK_TOP, 8);
    return c;
}

// As the library's SOIC-8.pff: eight pads, an outline and the ident.
myComponent* opamp_footprint(document_fixture& doc, int d, QPoint at)
{
    // A single footprint stands for both gates, hence two parts but always part 1.
    myComponent* c = part(doc, QStringLiteral("U"), QStringLiteral("U%1").arg(d + 1), QStringLiteral("LM358"),
                          QStringLiteral("SOIC-8.pff"), 10001 + d, 2, 1);
    c->anchorpoint = at;
    for (int k = 0; k < 4; ++k) {
        // Pads 1 to 4 run from left to right and 5 to 8 back from right to left on the opposite
        // side: for k = 0, pad 1 is at x -7500 and pad 5 at x 7500.
        board_pad(doc, c, at + QPoint(-7500 + 5000 * k, 10630), 1 + k, 2362, 5906);
        board_pad(doc, c, at + QPoint(7500 - 5000 * k, -10630), 5 + k, 2362, 5906);
    }
    object_data* outline = doc.object(OBJ_RECTANGLE, LAYER_SILK_TOP);
    outline->point1 = at + QPoint(-9646, -6299);
    outline->width = 19291;
    outline->height = 12598;
    outline->penwidth = 591;
    c->append_object(outline);
    label(doc, c, OBJ_IDENT, at + QPoint(11024, 2756), LAYER_SILK_TOP, 8);
    return c;
}

void bound(myGraphicsView* view)
{
    // The view is made active first, because the objects are measured against active_view. It
    // stays active afterwards.
    active_view = view;
    active_scene = view->scene;
    for (object_data* o : view->scene->objects()) o->update_bounds(active_view, file_type);
    for (myComponent* c : view->components) c->update_bounds();
}

} // namespace

bool write_large_project(const QString& path, const large_project_size& size)
{
    test_window w;
    file_type = FILE_PROJECT;
    QVector<myGraphicsView*> sheets;
    for (int s = 0; s < size.sheets; ++s) {
        w->add_document(0, QStringLiteral("Sheet %1").arg(s + 1));
        // add_document leaves the new document in active_view, and this is where its view is
        // picked up.
        sheets.append(active_view);
    }
    w->add_document(1, QStringLiteral("Board"));
    myGraphicsView* const board_document = active_view;
    w->change_file_type(FILE_PROJECT);

    // Resistors in rows of a sheet, each wired to the next of its row.
    const int per_sheet = (size.resistors + size.sheets - 1) / size.sheets;
    // Both divisions round up: 45 resistors on 2 sheets give 23 per sheet in 2 rows, and the last
    // sheet stops early with 22.
    int rows_of_resistors = (per_sheet + sheet_columns - 1) / sheet_columns;
    for (int s = 0; s < size.sheets; ++s) {
        document_fixture doc(sheets.at(s), sheets.at(s)->scene);
        object_data* previous_pin = nullptr;
        for (int k = 0; k < per_sheet; ++k) {
            const int i = s * per_sheet + k;
            if (i >= size.resistors) break;
            const QPoint at(20000 + (k % sheet_columns) * resistor_pitch_x,
                            20000 + (k / sheet_columns) * resistor_pitch_y);
            myComponent* r = resistor(doc, i, at);
            // This wires k = 1 to 0, 6 to 5 and so on. A row starts at a multiple of 20, so no
            // wire runs from the end of one row to the start of the next.
            if (previous_pin && k % wired_every == 1)
                doc.wire(previous_pin->node1, r->objects.at(0)->node1, LAYER_WIRE, 1000);
            previous_pin = r->objects.at(1);
        }
    }
    // Gate A of op-amp d on sheet d % sheets, gate B on the next sheet.
    const int gate_top = 20000 + rows_of_resistors * resistor_pitch_y + 40000;
    // Each sheet counts its own gates, so its rows of ten fill without gaps.
    QVector<int> gates_on(size.sheets, 0);
    for (int d = 0; d < size.duals; ++d)
        for (int gate = 1; gate <= 2; ++gate) {
            // With 3 sheets, op-amp 2 has gate A on sheet 2 and gate B on sheet 0; with a single
            // sheet both gates land on it.
            const int s = (d + gate - 1) % size.sheets;
            document_fixture doc(sheets.at(s), sheets.at(s)->scene);
            const int k = gates_on[s]++;
            opamp_gate(doc, d, gate,
                       QPoint(20000 + (k % 10) * gate_pitch_x, gate_top + (k / 10) * gate_pitch_y));
        }

    // The board in the same order: the resistors in rows, a track where the sheet has
    // a wire, then the op-amps.
    {
        document_fixture doc(board_document, board_document->scene);
        object_data* previous_pad = nullptr;
        for (int i = 0; i < size.resistors; ++i) {
            const QPoint at((i % board_columns) * board_pitch, (i / board_columns) * board_pitch);
            object_data* pads[2];
            resistor_footprint(doc, i, at, pads);
            // The place on the sheet decides about the track, as it does for the wire. per_sheet
            // is not 0 here, since without resistors the loop does not run.
            const int k = i % per_sheet;
            // The column test keeps a track from running back across the board to the start of a
            // new row.
            if (previous_pad && k % wired_every == 1 && i % board_columns != 0)
                doc.wire(previous_pad->node1, pads[0]->node1, LAYER_COPPER_TOP, 1500);
            previous_pad = pads[1];
        }
        // Rows are rounded up and one is left empty: 100 resistors fill 3 rows, so the op-amps
        // start at y 80000.
        const int top = ((size.resistors + board_columns - 1) / board_columns + 1) * board_pitch;
        for (int d = 0; d < size.duals; ++d)
            opamp_footprint(doc, d, QPoint((d % 20) * 2 * board_pitch, top + (d / 20) * 2 * board_pitch));
    }

    for (myGraphicsView* v : graphic_views) bound(v);
    // bound() set active_view directly; this switches to the board through the window before the
    // save.
    w->change_document(w->document_tabs->indexOf(board_document));
    const bool saved = save_design_file(path, FILE_PROJECT, version_string);
    // The documents are closed whether or not the save succeeded, and its result is returned
    // afterwards.
    w->close_all_documents();
    return saved;
}

} // namespace ostrel_test
