// The property commands: each swaps its values with the record's through push, undo and
// redo twice with the document checked after every step; a pad taken to the bottom
// copper is drawn, picked, checked and written there and its undo gives back the saved
// file; component properties reach every gate of a part; a page change moves only what
// the page dialog shows.
#include "editor/board_passes.h"
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/test_font.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "model/clearance.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>

using namespace ostrel_test;

namespace {

// QUndoStack takes ownership of the command and runs its redo at once, so the document already
// holds the change when this returns. The caller must not delete the command or push it twice.
void push(myGraphicsView* view, QUndoCommand* command)
{
    view->undo_stack.push(command);
}

// The macro turns the push into one step of the stack under its own title, so a single undo takes
// back what was pushed between beginMacro and endMacro. The two calls must stay paired, as the
// stack cannot undo while a macro is open.
void push_in_macro(myGraphicsView* view, const QString& title, QUndoCommand* command)
{
    view->undo_stack.beginMacro(title);
    view->undo_stack.push(command);
    view->undo_stack.endMacro();
}

// update_bounds is handed the globals active_view and file_type, so the scene's document has to be
// the active one before this is called. It covers the objects in the scene's list; a test that
// needs a component's own bounds calls the component's update_bounds afterwards.
void bound_all(myGraphicsScene* scene)
{
    for (object_data* o : scene->objects()) o->update_bounds(active_view, file_type);
}

// Called just before the command is pushed, so that a flag found raised afterwards was raised by
// the command or its undo and redo, not by building the document.
void lower_flags(myGraphicsView* view)
{
    view->ratsnest_dirty = view->selection_rect_dirty = view->ground_plane_sketch_mode =
        view->selected_nodes_dirty = 0;
}

// The object list runs from the highest layerfrom to the lowest. Equal neighbours pass in either
// order, so layers 8, 7, 7, 3 are in order and 7, 8 are not; the exact place among objects of one
// layer has to be checked by comparing the lists themselves.
bool in_layer_order(const myGraphicsScene* scene)
{
    const QVector<object_data*>& list = scene->objects();
    return std::is_sorted(list.begin(), list.end(), [](const object_data* a, const object_data* b) {
        return a->layerfrom > b->layerfrom;
    });
}

// The open project saved, and the XML inside the file.
QByteArray saved_project(const QString& name)
{
    // An empty result is handed on as it is, so the caller's isEmpty check can stop the test
    // before anything is unpacked from a file that may not be there.
    const QByteArray bytes = project_bytes(name);
    if (bytes.isEmpty()) return bytes;
    return unpacked(QDir(work_directory()).filePath(name));
}

// Where two saved files part, empty when they are the same byte for byte.
QString file_difference(const QByteArray& expected, const QByteArray& actual)
{
    // The bytes decide whether the files are equal; the text dump serves to describe the
    // difference. Two unequal files can still give an empty dump, for instance when different
    // invalid bytes decode to the same replacement character, and the fixed message then keeps the
    // result non-empty so that a comparison with QString() fails.
    if (expected == actual) return QString();
    const QString lines = dump_difference(QString::fromUtf8(expected), QString::fromUtf8(actual));
    return lines.isEmpty() ? QStringLiteral("the files differ") : lines;
}

// The line of the saved XML that holds both parts, or an empty array.
QByteArray line_with(const QByteArray& xml, const QByteArray& a, const QByteArray& b)
{
    // Both parts must stand on the same line, so this relies on an element and its attributes
    // being written on one line. The first match wins. An absent line gives an empty array, on
    // which a later contains() is false, so the check fails instead of passing by accident.
    for (const QByteArray& line : xml.split('\n'))
        if (line.contains(a) && line.contains(b)) return line;
    return QByteArray();
}

// The stroke font of the program, for labels whose size follows their text.
struct program_font
{
    // The directory has to be set before load_vector_font runs. The tests declare this object
    // after their test_window, so it is destroyed first, and the destructor clears the global path
    // for the tests that follow.
    explicit program_font(win_main* w)
    {
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
    }
    ~program_font() { vector_font_dir.clear(); }
};

// An ident or value label of a component, at the point.
object_data* label(document_fixture& doc, myComponent* c, quint8 kind, quint8 layer, int x, int y)
{
    // No text is set here: the tests expect an ident label to show the name of its part. The font
    // height and position are set before the bounds are worked out, because the size of the label
    // depends on them.
    object_data* o = doc.object(kind, layer);
    o->point1 = QPoint(x, y);
    o->font_height = 10;
    o->textposition = POS_RIGHT;
    c->append_object(o);
    return o;
}

// The kinds of object the property dialog edits, each with a change as the dialog
// leaves it.
enum object_case {
    CASE_TEXT,
    CASE_ONE_VALUE,
    CASE_PIN,
    CASE_POWER,
    CASE_PAD,
    CASE_VIA,
    CASE_GROUND_PLANE,
    CASE_POLYLINE_LAYER,
};

// Builds the object of the case into the document, with company on the layers it
// leaves and joins, and the result the dialog gives for it.
object_data* build_case(int which, document_fixture& doc, object_prop_result& r)
{
    // In each case the object is finished first and r is read from it afterwards, so r differs
    // from the object just by the values assigned below that point. A case number outside the enum
    // would leave o null.
    object_data* o = nullptr;
    switch (which) {
    case CASE_TEXT:
    case CASE_ONE_VALUE:
        // The edited text is created between two others on the same layer. Layer order alone
        // cannot tell these three apart, so the exact list comparison after the undo is what shows
        // that the text went back between its neighbours.
        doc.text(0, 5000, QStringLiteral("before"), LAYER_NORMAL);
        o = doc.text(0, 0, QStringLiteral("note"), LAYER_NORMAL);
        doc.text(0, -5000, QStringLiteral("after"), LAYER_NORMAL);
        r = object_prop_result::of(o);
        r.bold = 1;
        // With this break the result differs from the text by bold alone, which shows that a
        // single changed value is enough for the command to work with.
        if (which == CASE_ONE_VALUE) break;
        r.text = QStringLiteral("a longer note");
        r.font_height = 14;
        r.italic = 1;
        r.textposition = POS_LEFT;
        r.textmirror = 1;
        break;
    case CASE_PIN: {
        // The pin gets a component as its owner, unlike the objects of the other cases. The test
        // reads that owner to decide whether the object itself should end up selected.
        myComponent* c = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
        o = doc.pin(c, doc.node(0, 0), 1, QStringLiteral("A"));
        r = object_prop_result::of(o);
        r.number = 14;
        r.text = QStringLiteral("VCC");
        r.shape = PIN_CLOCK;
        r.textposition = POS_LEFT;
        break;
    }
    case CASE_POWER:
        o = doc.terminal(OBJ_POWER, doc.node(0, 0), QStringLiteral("GND"));
        // Set before the result is read, so r carries the same position and the dialog's change
        // leaves it alone. The test looks for POS_BOTTOM again after the redo, although the shape
        // of the symbol has changed.
        o->textposition = POS_BOTTOM;
        r = object_prop_result::of(o);
        r.text = QStringLiteral("AGND");
        r.fillpolygon = 1; // the name shown, and hidden again by the undo
        r.shape = POWER_SIGNAL_GROUND;
        break;
    case CASE_PAD:
        // The pad spans from top to bottom copper and its layers stay as they are, so this case
        // covers number, size, drill and shape without a move in the object list.
        o = doc.pad(nullptr, doc.node(0, 0), 1, 6000, 6000, 3000, LAYER_COPPER_TOP, LAYER_COPPER_BOTTOM);
        r = object_prop_result::of(o);
        r.number = 2;
        r.width = 8000;
        r.height = 5000;
        r.drill = 2500;
        r.shape = PAD_ROUNDED_RECTANGLE;
        break;
    case CASE_VIA:
        o = doc.via(doc.node(0, 0), 5000, 2000);
        r = object_prop_result::of(o);
        r.width = r.height = 7000;
        r.drill = 3500;
        break;
    case CASE_GROUND_PLANE:
        // One track lies on the bottom copper and another on the top, so the plane has a neighbour
        // on the layer it leaves and one on the layer it joins, and a wrong place in the list
        // would show on either side.
        doc.wire(doc.node(0, 0), doc.node(10000, 0), LAYER_COPPER_BOTTOM, 1000);
        o = doc.object(OBJ_GROUNDPLANE, LAYER_COPPER_TOP);
        o->points = {QPoint(-20000, -20000), QPoint(20000, -20000), QPoint(20000, 20000)};
        o->text = QStringLiteral("GND");
        o->penwidth = 1000;
        o->width = 2500;
        doc.wire(doc.node(0, 5000), doc.node(10000, 5000), LAYER_COPPER_TOP, 1000);
        r = object_prop_result::of(o);
        r.text = QStringLiteral("VCC");
        // The fraction would be lost if the pen width passed through an integer on its way into
        // the record or back, and differs_from would then report it.
        r.penwidth = 1500.5;
        r.width = 5000;
        r.shape = PLANE_THIN;
        r.layerfrom = r.layerto = LAYER_COPPER_BOTTOM;
        break;
    case CASE_POLYLINE_LAYER:
        // A second polyline on the layer that is left, one on the layer that is joined and one on
        // LAYER_SILK_BOTTOM, which the move does not concern, must all have their old places in
        // the list after the undo.
        doc.object(OBJ_POLYLINE, LAYER_SILK_TOP)->points = {QPoint(0, 0), QPoint(5000, 0)};
        o = doc.object(OBJ_POLYLINE, LAYER_SILK_TOP);
        o->points = {QPoint(0, 0), QPoint(10000, 0), QPoint(10000, 10000)};
        o->penwidth = 800;
        doc.object(OBJ_POLYLINE, LAYER_SILK_BOTTOM)->points = {QPoint(0, 0), QPoint(0, 5000)};
        doc.object(OBJ_POLYLINE, LAYER_HELP)->points = {QPoint(0, 0), QPoint(0, 7000)};
        r = object_prop_result::of(o);
        r.layerfrom = r.layerto = LAYER_HELP;
        r.penwidth = 2000;
        r.fillpolygon = 1;
        break;
    }
    return o;
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared, and a slot whose name
// ends in _data supplies the rows for the slot of the same name without that ending. init and
// cleanup run around each row, so a test cannot count on anything a previous one left behind.
class test_properties : public QObject
{
    Q_OBJECT

private slots:
    // The state is reset before the count is taken, so that records released or made by the reset
    // are not charged to the test. Fixtures and windows are locals of the test function and are
    // gone by the time cleanup counts again.
    void init()
    {
        reset_program_state();
        live_before = live_now();
    }
    // Every record a test made went with its documents and their commands, once.
    void cleanup() { QCOMPARE(live_now(), live_before); }

    // --- the results of the property dialogs ---

    void a_result_differs_from_its_record_by_any_value()
    {
        // The pad is built with number 1, size 6000 by 6000 and drill 3000. The changes below must
        // assign something else, such as width 1 or number 2, or a check would fail although the
        // comparison is right.
        document_fixture doc(document_fixture::BOARD);
        object_data* o = doc.pad(nullptr, doc.node(0, 0), 1, 6000, 6000, 3000);
        QVERIFY(!object_prop_result::of(o).differs_from(o));
        // One entry for each of the fifteen values of the result. A value added to
        // object_prop_result needs an entry here too, as otherwise differs_from could overlook it
        // and no test would fail.
        const std::function<void(object_prop_result&)> changes[] = {
            [](object_prop_result& r) { r.penwidth += 0.25; },
            [](object_prop_result& r) { r.fillpolygon = 1; },
            [](object_prop_result& r) { r.text = QStringLiteral("x"); },
            [](object_prop_result& r) { r.font_height = 3; },
            [](object_prop_result& r) { r.bold = 1; },
            [](object_prop_result& r) { r.italic = 1; },
            [](object_prop_result& r) { r.textposition = 'B'; },
            [](object_prop_result& r) { r.shape = 1; },
            [](object_prop_result& r) { r.width = 1; },
            [](object_prop_result& r) { r.height = 1; },
            [](object_prop_result& r) { r.drill = 1; },
            [](object_prop_result& r) { r.layerfrom = 8; },
            [](object_prop_result& r) { r.layerto = 7; },
            [](object_prop_result& r) { r.number = 2; },
            [](object_prop_result& r) { r.textmirror = 1; },
        };
        for (const auto& change : changes) {
            // Read anew for each change. If the changes piled up in one result, the first would
            // make differs_from true for the rest and hide a value that is not compared.
            object_prop_result r = object_prop_result::of(o);
            change(r);
            QVERIFY(r.differs_from(o));
        }

        myComponent* c = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("10k"));
        QVERIFY(!component_prop_result::of(c).differs_from(c));
        // The same scheme for the eight values of a component. Both visibility flags are changed
        // to 0, which takes for granted that a new component starts with its pin numbers and names
        // shown.
        const std::function<void(component_prop_result&)> component_changes[] = {
            [](component_prop_result& r) { r.alias = QStringLiteral("RN"); },
            [](component_prop_result& r) { r.ident = QStringLiteral("R2"); },
            [](component_prop_result& r) { r.value = QStringLiteral("1k"); },
            [](component_prop_result& r) { r.pinnumbervisible = 0; },
            [](component_prop_result& r) { r.pinnamevisible = 0; },
            [](component_prop_result& r) { r.ungatedpins = QStringLiteral("3;GND"); },
            [](component_prop_result& r) { r.devices = QStringLiteral("SMD;0805.pff"); },
            [](component_prop_result& r) { r.footprintlink = QStringLiteral("0805.pff"); },
        };
        for (const auto& change : component_changes) {
            component_prop_result r = component_prop_result::of(c);
            change(r);
            QVERIFY(r.differs_from(c));
        }

        document_fixture sheet(document_fixture::SHEET);
        QVERIFY(!page_result::of(sheet.view).differs_from(sheet.view));
        // The default text of a new sheet shows that the result is read from the view's title
        // texts and is not just left empty.
        page_result p = page_result::of(sheet.view);
        QCOMPARE(p.document_number, QStringLiteral("Doc. Num."));
        p.revision = QStringLiteral("B");
        QVERIFY(p.differs_from(sheet.view));
        // Started again from the view, so that the changed revision above cannot make the check of
        // the page height pass. A difference of one unit has to be enough.
        p = page_result::of(sheet.view);
        p.page_height += 1;
        QVERIFY(p.differs_from(sheet.view));
        // A board has no title texts: only its page counts.
        page_result board_page = page_result::of(doc.view);
        QVERIFY(board_page.title.isEmpty());
        board_page.title = QStringLiteral("ignored");
        QVERIFY(!board_page.differs_from(doc.view));
    }

    // --- change_obj_prop ---

    void change_obj_prop_swaps_every_value_data()
    {
        // Both enums travel through the table as int, which QtTest can store without a metatype
        // declaration. The test turns the kind back into its enum when it builds the fixture.
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("kind"); // document_fixture::kind
        QTest::newRow("text") << int(CASE_TEXT) << int(document_fixture::SHEET);
        QTest::newRow("text, one value of fifteen") << int(CASE_ONE_VALUE) << int(document_fixture::SHEET);
        QTest::newRow("pin of a part") << int(CASE_PIN) << int(document_fixture::SHEET);
        QTest::newRow("power symbol keeps its direction") << int(CASE_POWER) << int(document_fixture::SHEET);
        QTest::newRow("pad of a footprint file") << int(CASE_PAD) << int(document_fixture::FOOTPRINT_FILE);
        QTest::newRow("via") << int(CASE_VIA) << int(document_fixture::BOARD);
        QTest::newRow("ground plane to the other side")
            << int(CASE_GROUND_PLANE) << int(document_fixture::BOARD);
        QTest::newRow("polyline to the help layer")
            << int(CASE_POLYLINE_LAYER) << int(document_fixture::BOARD);
    }
    void change_obj_prop_swaps_every_value()
    {
        QFETCH(int, which);
        QFETCH(int, kind);
        test_font font;
        // The size of a text depends on the glyphs of the font, so they are added before the
        // objects are built and bounded.
        font.add_digits_and_question_mark();
        document_fixture doc{document_fixture::kind(kind)};
        object_prop_result wanted;
        object_data* o = build_case(which, doc, wanted);
        bound_all(doc.scene);
        // The values, bounds and list order are recorded after bound_all and before the push.
        // Taken earlier, the bounds would not be the ones the undo has to restore.
        const object_prop_result original = object_prop_result::of(o);
        const QRect bounds_before = o->bounds;
        const QVector<object_data*> order_before = doc.scene->objects();
        lower_flags(doc.view);

        // The round trip ends with the command redone, so the checks below see the new state, and
        // one more undo_step is needed to look at the old one.
        ROUND_TRIP(doc.view, [&] {
            push_in_macro(doc.view, QStringLiteral("Change Object Properties"),
                          new change_obj_prop(o, wanted));
        });

        // Redone: the object holds the dialog's values, in its layer's place of the list.
        QVERIFY(!wanted.differs_from(o));
        QVERIFY(in_layer_order(doc.scene));
        if (which == CASE_POWER) QCOMPARE(o->textposition, POS_BOTTOM);
        // The bold-only text and the power symbol are left out because the test makes no claim
        // about their bounds. In the other cases the text, size, pen or layer changes in a way
        // that must give a new rectangle.
        if (which != CASE_ONE_VALUE && which != CASE_POWER) QVERIFY(o->bounds != bounds_before);
        // An object of a part is shown selected with its part, never alone.
        QCOMPARE(bool(o->selected), !o->owner);
        // Just the pin row has an owner, so it expects an empty list here. For the other rows the
        // list must hold exactly the edited object, with no duplicate left from the repeated undo
        // and redo.
        QCOMPARE(doc.view->selected_objects, o->owner ? QList<object_data*>() : QList<object_data*>({o}));
        QVERIFY(doc.view->ratsnest_dirty && doc.view->selection_rect_dirty &&
                doc.view->ground_plane_sketch_mode);

        // Undone: every value, the bounds and the place in the list as they were.
        undo_step(doc.view);
        CHECK_DOCUMENT(doc.view);
        // Comparing the list itself, and not just its layer order, catches an object that came
        // back on the right layer but on the wrong side of a neighbour.
        QVERIFY(!original.differs_from(o));
        QCOMPARE(o->bounds, bounds_before);
        QCOMPARE(doc.scene->objects(), order_before);
    }

    // A footprint's pad taken from CopperTop to CopperBottom by the pad dialog is drawn,
    // picked, tested for clearance and written as a bottom pad; the undo gives back the
    // saved file byte for byte.
    void a_pad_moved_to_the_bottom_is_drawn_picked_checked_and_written_there()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        // This form of the fixture wraps the view the window has opened instead of making a
        // document. make_active must follow, since the bounds, the drawing and the picking below
        // go through active_view and active_scene.
        document_fixture b(board_view, board_view->scene);
        b.make_active();
        myComponent* fp = b.component(QStringLiteral("J"), QStringLiteral("J1"), QStringLiteral("HDR"));
        fp->idstamp = -1;
        // Two equal pads at x 8000 and -8000, both on the top copper. The first is not edited and
        // serves as the control: where the moved pad must answer on one side of the board, this
        // one must answer on the other.
        object_data* stays =
            b.pad(fp, b.node(8000, 0), 2, 4000, 4000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE);
        object_data* moved =
            b.pad(fp, b.node(-8000, 0), 1, 4000, 4000, 0, LAYER_COPPER_TOP, LAYER_COPPER_TOP, PAD_RECTANGLE);
        // A bottom track of another net passing just under the pad's place.
        object_data* track = b.wire(b.node(-20000, 2500), b.node(-1000, 2500), LAYER_COPPER_BOTTOM, 1000);
        // The nets are set on the objects and on their nodes so that the two agree. With the pad
        // centred on its node it covers y from -2000 to 2000, and the track at y 2500 with a width
        // of 1000 covers 2000 to 3000. The gap is nil, so the two are clear of each other just as
        // long as they lie on different layers.
        moved->net_id = moved->node1->net_id = 1;
        stays->net_id = stays->node1->net_id = 1;
        track->net_id = track->node1->net_id = track->node2->net_id = 2;
        b.wire(b.node(-20000, -10000), b.node(20000, -10000), LAYER_COPPER_TOP, 1000);
        bound_all(b.scene);
        // Solid pads and the colours to look for (settings the project file keeps).
        pcb_pad_via_filled = 1;
        // These are set before the first save because they go into the file. Set later, they would
        // make the file saved after the undo differ from the first one for a reason that has
        // nothing to do with the command.
        layer_table[LAYER_COPPER_BOTTOM].colour = QColor(255, 0, 0);
        colour_table[COLOUR_PCB_BACKGROUND].colour = QColor(0, 0, 0);
        const QByteArray before = saved_project(QStringLiteral("before.osp"));
        QVERIFY(!before.isEmpty());
        QVERIFY(object_clear_of_other_nets(active_view, moved));

        // Both ends of the layer range are changed together. With layerfrom alone changed the pad
        // would span two layers, and the checks for the top side being empty would no longer hold.
        object_prop_result bottom = object_prop_result::of(moved);
        bottom.layerfrom = bottom.layerto = LAYER_COPPER_BOTTOM;
        ROUND_TRIP(b.view, [&] {
            push_in_macro(b.view, QStringLiteral("Change Pad Properties"),
                          new change_obj_prop(moved, bottom));
        });
        QCOMPARE(moved->layerfrom, quint8(LAYER_COPPER_BOTTOM));
        QVERIFY(in_layer_order(b.scene));

        // Drawn: with CopperTop hidden and solid pads, the pad shows in the bottom colour.
        b.view->layer_flags[LAYER_COPPER_TOP].visible = 0;
        // A point maps to 0.01 x + 200 and 0.01 y + 150, so (-8000, -1000) is sampled at pixel
        // (120, 140) and (8000, 0) at (280, 150). The track has the same red but covers rows 170
        // to 180, so red at row 140 can come only from the pad.
        const QTransform matrix(0.01, 0, 0, 0.01, 200, 150);
        const auto drawn = [&]() {
            // The paint state is built from active_view on each call, so a change of layer
            // visibility between two calls shows in the next image. The image starts black like
            // the board's background, so a pad that is not drawn leaves black at its place.
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setWorldTransform(matrix);
            active_scene->draw_document(&painter, &matrix, view_paint_state(active_view));
            return image;
        };
        const QImage bottom_only = drawn();
        QCOMPARE(bottom_only.pixelColor(matrix.map(QPoint(-8000, -1000))), QColor(255, 0, 0));
        QCOMPARE(bottom_only.pixelColor(matrix.map(QPoint(8000, 0))), QColor(0, 0, 0));
        // Picked: on the bottom only.
        QVERIFY(moved->hit_test(-8000, -1000, pick_view_of(active_view)));
        QVERIFY(!stays->hit_test(8000, 0, pick_view_of(active_view)));
        // The visible side is swapped and both pads are asked again. A pad that answered whatever
        // layer is shown would pass one pair of checks and fail the other.
        b.view->layer_flags[LAYER_COPPER_TOP].visible = 1;
        b.view->layer_flags[LAYER_COPPER_BOTTOM].visible = 0;
        QVERIFY(!moved->hit_test(-8000, -1000, pick_view_of(active_view)));
        QVERIFY(stays->hit_test(8000, 0, pick_view_of(active_view)));
        // Both copper sides are visible again, as they were at the first save, so that visibility
        // cannot become a difference between the saved files.
        b.view->layer_flags[LAYER_COPPER_BOTTOM].visible = 1;
        // Checked: now it meets the bottom track of the other net.
        QVERIFY(!object_clear_of_other_nets(active_view, moved));
        // Asked from the track's side too: the conflict must be found whichever of the two objects
        // is the one being tested.
        QVERIFY(!object_clear_of_other_nets(active_view, track));
        // Written: a bottom pad.
        const QByteArray after = saved_project(QStringLiteral("after.osp"));
        // The line is first checked to exist, so that a missing pad is told apart from a pad on
        // the wrong layer. The closing quote in the pattern keeps number 1 from matching 10 or 12.
        QVERIFY(!line_with(after, "<pad ", "number=\"1\"").isEmpty());
        QVERIFY(line_with(after, "<pad ", "number=\"1\"").contains("layerfrom=\"CopperBottom\""));
        QVERIFY(line_with(after, "<pad ", "number=\"2\"").contains("layerfrom=\"CopperTop\""));

        // Undone: the pad is a top pad again in every respect, and the file is the same.
        undo_step(b.view);
        CHECK_DOCUMENT(b.view);
        QVERIFY(object_clear_of_other_nets(active_view, moved));
        // With the top copper hidden, a pad that is truly back on the top can be neither picked
        // nor seen. A trace of the bottom layer left in the record would show up in one of the
        // next two checks.
        b.view->layer_flags[LAYER_COPPER_TOP].visible = 0;
        QVERIFY(!moved->hit_test(-8000, -1000, pick_view_of(active_view)));
        QCOMPARE(drawn().pixelColor(matrix.map(QPoint(-8000, -1000))), QColor(0, 0, 0));
        b.view->layer_flags[LAYER_COPPER_TOP].visible = 1;
        QCOMPARE(file_difference(before, saved_project(QStringLiteral("undone.osp"))), QString());
        // The files are compared through a second redo and undo as well, each saved under its own
        // name, so a value that drifts a little with each swap would be found here.
        redo_step(b.view);
        QCOMPARE(file_difference(after, saved_project(QStringLiteral("redone.osp"))), QString());
        undo_step(b.view);
        QCOMPARE(file_difference(before, saved_project(QStringLiteral("undone again.osp"))), QString());
    }

    // --- change_wire_width ---

    void change_wire_width_swaps_the_pen()
    {
        document_fixture doc(document_fixture::BOARD);
        // This second track is changed in the same macro, to show that the two commands work as
        // one step and do not disturb each other's result.
        object_data* other = doc.wire(doc.node(0, 5000), doc.node(10000, 5000), LAYER_COPPER_TOP, 1000);
        object_data* track = doc.wire(doc.node(0, 0), doc.node(10000, 0), LAYER_COPPER_TOP, 1000);
        bound_all(doc.scene);
        const QRect narrow = track->bounds;
        lower_flags(doc.view);
        ROUND_TRIP(doc.view, [&] {
            doc.view->undo_stack.beginMacro(QStringLiteral("Wire Width"));
            push(doc.view, new change_wire_width(other, 2500));
            push(doc.view, new change_wire_width(track, 2500));
            doc.view->undo_stack.endMacro();
        });
        QCOMPARE(track->penwidth, 2500.0);
        QCOMPARE(other->penwidth, 2500.0);
        // The pen grows by 1500, so the bounds should gain about 750 on each side. They must
        // contain the old rectangle and not be equal to it, which fails if the width is changed
        // without working out the bounds again.
        QVERIFY(track->bounds.contains(narrow) && track->bounds != narrow);
        // The list follows the order of the pushes, so the second command adds its track to the
        // selection and does not replace what the first one selected.
        QCOMPARE(doc.view->selected_objects, QList<object_data*>({other, track}));
        QVERIFY(doc.view->ratsnest_dirty && doc.view->ground_plane_sketch_mode);
        undo_step(doc.view);
        QCOMPARE(track->penwidth, 1000.0);
        QCOMPARE(track->bounds, narrow);
    }

    // --- change_pad_net_id ---

    void change_pad_net_id_swaps_the_node_net()
    {
        document_fixture doc(document_fixture::BOARD);
        myComponent* fp = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        object_data* pad = doc.pad(fp, doc.node(0, 0), 1, 6000, 6000, 3000);
        // The command is given the node and not the pad, so it is the net of the node that the
        // test follows.
        node_data* n = pad->node1;
        n->net_id = 3;
        bound_all(doc.scene);
        lower_flags(doc.view);
        // As the netlist update pushes them: the pad's net cleared, then the netlist's.
        ROUND_TRIP(doc.view, [&] {
            doc.view->undo_stack.beginMacro(QStringLiteral("Update Netlist"));
            // The net goes from 3 to 0 and then to 5. The undo runs the commands in reverse, from
            // 5 to 0 and back to 3, which works because each one keeps the value it replaced.
            push(doc.view, new change_pad_net_id(0, n));
            push(doc.view, new change_pad_net_id(5, n));
            doc.view->undo_stack.endMacro();
        });
        QCOMPARE(n->net_id, 5);
        // The ratsnest is drawn from the pad nets: it must be rebuilt.
        QVERIFY(doc.view->ratsnest_dirty);
        undo_step(doc.view);
        QCOMPARE(n->net_id, 3);

        // The net it has already: nothing changes, yet it is a step of its own.
        redo_step(doc.view);
        // The redo above leaves nothing undone on the stack. This matters for the count, since a
        // push drops the undone steps and the total would then not grow by one.
        const int steps = doc.view->undo_stack.count();
        const QString dump = document_dump(doc.view);
        push(doc.view, new change_pad_net_id(5, n));
        QCOMPARE(doc.view->undo_stack.count(), steps + 1);
        QCOMPARE(document_dump(doc.view), dump);
    }

    // --- change_component_ident_and_value ---

    void change_component_ident_and_value_resizes_the_labels()
    {
        test_font font;
        font.add_digits_and_question_mark();
        document_fixture doc(document_fixture::BOARD);
        myComponent* fp = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
        doc.pad(fp, doc.node(0, 0), 1, 6000, 6000, 3000);
        object_data* ident = label(doc, fp, OBJ_IDENT, LAYER_SILK_TOP, 0, -8000);
        object_data* value = label(doc, fp, OBJ_VALUE, LAYER_SILK_TOP, 0, 8000);
        bound_all(doc.scene);
        // The component's bounds take in its labels, so they are worked out after the labels have
        // theirs. In the other order part_before would be the wrong rectangle to compare with
        // after the undo.
        fp->update_bounds();
        const QRect ident_before = ident->bounds;
        const QRect value_before = value->bounds;
        const QRect part_before = fp->bounds;
        lower_flags(doc.view);
        ROUND_TRIP(doc.view, [&] {
            push_in_macro(
                doc.view, QStringLiteral("Update Netlist"),
                new change_component_ident_and_value(fp, QStringLiteral("R123"), QStringLiteral("4k7 1%")));
        });
        QCOMPARE(fp->name, QStringLiteral("R123"));
        QCOMPARE(fp->value, QStringLiteral("4k7 1%"));
        QCOMPARE(ident->text, QStringLiteral("R123"));
        // The ident grows from two characters to four and the value from two to six, so both
        // labels have to become wider. This fails if the texts change and the label bounds are
        // left as they were.
        QVERIFY(ident->bounds.width() > ident_before.width());
        QVERIFY(value->bounds.width() > value_before.width());
        QVERIFY(fp->bounds.contains(ident->bounds) && fp->bounds.contains(value->bounds));
        // A new name or value changes no connection, so the command must leave the flag lowered.
        // The commands for nets and track widths do raise it.
        QVERIFY(!doc.view->ratsnest_dirty);
        undo_step(doc.view);
        QCOMPARE(fp->name, QStringLiteral("R1"));
        QCOMPARE(ident->text, QStringLiteral("R1"));
        QCOMPARE(ident->bounds, ident_before);
        QCOMPARE(value->bounds, value_before);
        QCOMPARE(fp->bounds, part_before);
    }

    // --- change_component_prop ---

    void change_component_prop_on_a_placed_part()
    {
        test_font font;
        font.add_digits_and_question_mark();
        document_fixture doc(document_fixture::SHEET);
        myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("10k"));
        doc.pin(r1, doc.node(0, 0), 1, QStringLiteral("1"));
        doc.pin(r1, doc.node(0, 10000), 2, QStringLiteral("2"));
        object_data* ident = label(doc, r1, OBJ_IDENT, LAYER_NORMAL, 5000, 0);
        label(doc, r1, OBJ_VALUE, LAYER_NORMAL, 5000, 5000);
        bound_all(doc.scene);
        r1->update_bounds();
        // The result is a copy that also tells the command which part it was made from: the
        // command below gets nothing else. Editing r leaves the part as it is until the push.
        component_prop_result r = component_prop_result::of(r1);
        r.alias = QStringLiteral("RN");
        r.ident = QStringLiteral("RN12");
        r.value = QStringLiteral("4x10k");
        r.pinnumbervisible = 0;
        r.pinnamevisible = 0;
        r.ungatedpins = QStringLiteral("3;GND");
        r.devices = QStringLiteral("SIL;SIL5.pff");
        r.footprintlink = QStringLiteral("SIL5.pff");
        const component_prop_result original = component_prop_result::of(r1);
        lower_flags(doc.view);

        ROUND_TRIP(doc.view, [&] { push(doc.view, new change_component_prop(r)); });
        // Pushed without a macro, so the text of the first step is the one the command gives
        // itself.
        QCOMPARE(doc.view->undo_stack.text(0), QStringLiteral("Change Component Properties"));
        QVERIFY(!r.differs_from(r1));
        QCOMPARE(ident->text, QStringLiteral("RN12"));
        QVERIFY(r1->bounds.contains(ident->bounds));
        QCOMPARE(doc.view->selected_components, QList<myComponent*>({r1}));
        QVERIFY(doc.view->selection_rect_dirty && doc.view->ground_plane_sketch_mode);
        undo_step(doc.view);
        QVERIFY(!original.differs_from(r1));
        QCOMPARE(ident->text, QStringLiteral("R1"));
        // The undo selects what it changed, like the redo.
        QCOMPARE(doc.view->selected_components, QList<myComponent*>({r1}));
    }

    void change_component_prop_on_a_library_part_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("name");
        QTest::newRow("symbol file") << int(document_fixture::SYMBOL_FILE) << "U"
                                     << "U***";
        QTest::newRow("footprint file") << int(document_fixture::FOOTPRINT_FILE) << "J"
                                        << "J***";
        // A file written elsewhere may name its part otherwise: the undo gives it back.
        QTest::newRow("a name of another form") << int(document_fixture::SYMBOL_FILE) << "U"
                                                << "IC7";
    }
    void change_component_prop_on_a_library_part()
    {
        QFETCH(int, kind);
        QFETCH(QString, alias);
        QFETCH(QString, name);
        test_font font;
        font.add_digits_and_question_mark();
        document_fixture doc{document_fixture::kind(kind)};
        // The part belongs to the view of the file and is not made by the fixture. Its alias and
        // name are set directly, outside the undo stack, and so form the state that the undo must
        // come back to.
        myComponent* part = doc.view->library_component;
        part->alias = alias;
        part->name = name;
        // The labels of a library part are free objects that show the part's texts.
        object_data* ident = doc.object(OBJ_IDENT, doc.view->is_schematic ? LAYER_NORMAL : LAYER_SILK_TOP);
        ident->font_height = 10;
        ident->textposition = POS_RIGHT;
        if (doc.view->is_schematic)
            doc.pin(nullptr, doc.node(0, 0), 1, QStringLiteral("A"));
        else
            doc.pad(nullptr, doc.node(0, 0), 1, 6000, 6000, 3000);
        bound_all(doc.scene);
        const QRect ident_before = ident->bounds;
        component_prop_result r = component_prop_result::of(part);
        // For a library part the name is formed from the alias, RR giving RR***, and the ident of
        // the result is passed over. The odd text in r.ident would show in the name if it were
        // used.
        r.alias = QStringLiteral("RR");
        r.ident = QStringLiteral("not used");
        r.value = QStringLiteral("new value");

        ROUND_TRIP(doc.view, [&] { push(doc.view, new change_component_prop(r)); });
        QCOMPARE(part->alias, QStringLiteral("RR"));
        QCOMPARE(part->name, QStringLiteral("RR***"));
        QCOMPARE(part->value, QStringLiteral("new value"));
        QCOMPARE(ident->text, QStringLiteral("RR***"));
        // The file's part is the file itself: never selected, so never deleted or copied.
        QVERIFY(!part->selected);
        QVERIFY(doc.view->selected_components.isEmpty());
        undo_step(doc.view);
        QCOMPARE(part->alias, alias);
        // In the last row the alias is U but the name is IC7, which cannot be worked out from the
        // alias. The command therefore has to keep the old name; building it again would give
        // U***.
        QCOMPARE(part->name, name);
        QCOMPARE(ident->bounds, ident_before);
        redo_step(doc.view);
        QCOMPARE(part->name, QStringLiteral("RR***"));
    }

    // A three-gate part, two gates on the first sheet and one on the second: the ident
    // and value edited on one gate reach all three, labels resized on their own sheets,
    // and the undo takes all three back.
    void change_component_prop_reaches_every_gate_of_the_part()
    {
        test_window w;
        // Declared after the window, whose load_vector_font it uses, so the two are taken down in
        // the reverse order at the end of the test.
        program_font font(w.window);
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        document_fixture s1(schematic_views[0], schematic_views[0]->scene);
        document_fixture s2(schematic_views[1], schematic_views[1]->scene);
        document_fixture b(board_view, board_view->scene);
        struct placed
        {
            myComponent* gate;
            object_data* ident;
            object_data* value;
        };
        QVector<placed> gates;
        // The sheet is made active first, because bound_all works through the globals of the
        // active document. The label bounds come before the component's bounds for the same reason
        // as in the other tests: the second are built from the first.
        const auto place_gate = [&](document_fixture& sheet, int gate, int x) {
            sheet.make_active();
            myComponent* c =
                sheet.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM324"));
            // The three gates and the footprint on the board share this idstamp, and
            // link_components is expected to join them by it. The part number tells the gates
            // apart and gives the letter after the ident.
            c->idstamp = 7;
            c->partcount = 3;
            c->part = gate;
            sheet.pin(c, sheet.node(x, 0), gate, QStringLiteral("IN"));
            object_data* ident = label(sheet, c, OBJ_IDENT, LAYER_NORMAL, x, -10000);
            object_data* value = label(sheet, c, OBJ_VALUE, LAYER_NORMAL, x, -20000);
            bound_all(sheet.scene);
            c->update_bounds();
            gates.append({c, ident, value});
        };
        // The gates are added in the order of their part numbers, so index i holds part i + 1. The
        // expected letters further down are worked out from the index and depend on this order.
        place_gate(s1, 1, 0);
        place_gate(s1, 2, 50000);
        place_gate(s2, 3, 0);
        b.make_active();
        myComponent* fp = b.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM324"));
        fp->idstamp = 7;
        b.pad(fp, b.node(0, 0), 1, 6000, 6000, 3000);
        bound_all(b.scene);
        w->link_components();
        QCOMPARE(gates[2].gate->link, fp);
        // Part 2 shows the letter B. This confirms the state before the edit, so that the later
        // check for U12B tests the change of the name and not a missing letter.
        QCOMPARE(gates[1].ident->text, QStringLiteral("U1B"));
        // The dumps of the second sheet and the board are taken here because the command goes onto
        // the stack of the first sheet, and its undo has to put the other documents right as well.
        const QString sheet2_before = document_dump(s2.view);
        const QString board_before = document_dump(b.view);
        QVector<QRect> ident_before, value_before;
        for (const placed& p : gates) {
            ident_before.append(p.ident->bounds);
            value_before.append(p.value->bounds);
        }

        // The edited gate is the middle one, so that reaching the others means going both to
        // another gate on the same sheet and to one on a different sheet.
        component_prop_result r = component_prop_result::of(gates[1].gate);
        r.ident = QStringLiteral("U12");
        r.value = QStringLiteral("TL074 quad");
        r.footprintlink = QStringLiteral("SO14.pff");
        ROUND_TRIP(s1.view, [&] { push(s1.view, new change_component_prop(r)); });
        for (int i = 0; i < gates.size(); ++i) {
            const placed& p = gates[i];
            QCOMPARE(p.gate->name, QStringLiteral("U12"));
            QCOMPARE(p.gate->value, QStringLiteral("TL074 quad"));
            QCOMPARE(p.gate->footprintlink, QStringLiteral("SO14.pff"));
            QCOMPARE(p.gate->link, fp);
            // The idents become U12A, U12B and U12C: the name is shared, and the letter follows
            // the gate's own part number.
            QCOMPARE(p.ident->text, QStringLiteral("U12") + QChar('A' + i));
            QVERIFY(p.ident->bounds.width() > ident_before[i].width());
            QVERIFY(p.value->bounds.width() > value_before[i].width());
            QVERIFY(p.gate->bounds.contains(p.value->bounds));
        }
        // The round trip was given the view of the first sheet, so the second sheet is checked by
        // itself, and then the project as a whole.
        CHECK_DOCUMENT(s2.view);
        CHECK_PROJECT();
        // Only the edited gate is selected, on its own sheet.
        QCOMPARE(s1.view->selected_components, QList<myComponent*>({gates[1].gate}));
        QVERIFY(s2.view->selected_components.isEmpty());

        undo_step(s1.view);
        for (int i = 0; i < gates.size(); ++i) {
            QCOMPARE(gates[i].gate->name, QStringLiteral("U1"));
            QCOMPARE(gates[i].gate->value, QStringLiteral("LM324"));
            QCOMPARE(gates[i].ident->bounds, ident_before[i]);
            QCOMPARE(gates[i].value->bounds, value_before[i]);
        }
        // The whole dump is compared, which also finds changes to things the loop above does not
        // look at, such as a selection left behind on the other sheet.
        QCOMPARE(document_dump(s2.view), sheet2_before);
        QCOMPARE(document_dump(b.view), board_before);
        CHECK_PROJECT();
    }

    // --- change_page_and_labelling ---

    void change_page_and_labelling_on_a_sheet()
    {
        test_window w;
        program_font font(w.window);
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = schematic_views[0];
        myGraphicsView* other = schematic_views[1];
        QCOMPARE(w->current_graphic_view(), sheet);
        // A fixed date keeps the images and texts of this sheet the same on whatever day the test
        // runs.
        sheet->title_texts[4]->text = QStringLiteral("1 May 2024");
        // The title block as painted, for the page size and the texts together. A paint
        // fills the date of the other sheet and the page texts: the first one comes
        // before anything is taken for comparing.
        const auto block = [](myGraphicsView* v) {
            // The lambda leaves the globals pointing at the view it painted, so code that follows
            // a call has to set them again if it needs another document.
            active_view = v;
            active_scene = v->scene;
            // At this scale the new page is about 661 by 468 pixels (1653543 and 1169291 times
            // 0.0004), so it fits into the image of 800 by 600, and a change of the page size can
            // be seen in the picture.
            const QTransform matrix(0.0004, 0, 0, 0.0004, 400, 300);
            QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            v->paint_title_block(&painter, &matrix);
            return image;
        };
        const QImage block_before = block(sheet);
        // The paint may have filled in texts, so the bounds are worked out again before they are
        // recorded. Otherwise the comparison after the undo would be made with rectangles of older
        // texts.
        for (object_data* t : sheet->title_texts) t->update_bounds(active_view, file_type);
        const auto texts = [](const myGraphicsView* v) {
            QStringList out;
            for (const object_data* t : v->title_texts) out << t->text;
            return out;
        };
        QVector<QRect> bounds_before;
        for (const object_data* t : sheet->title_texts) bounds_before.append(t->bounds);
        const QStringList texts_before = texts(sheet);
        const QStringList other_before = texts(other);
        QCOMPARE(texts_before.at(5), QStringLiteral("Page 1/2"));
        const qint32 width_before = sheet->page_width;
        const qint32 height_before = sheet->page_height;

        page_result r = page_result::of(sheet);
        // The page is measured in units of 1/100000 inch: 420 mm is 16.53543 inches, which gives
        // 1653543, and 297 mm gives 1169291.
        r.page_width = 1653543; // A3 landscape
        r.page_height = 1169291;
        r.organization = QStringLiteral("Ostrel Works");
        r.title = QStringLiteral("Reference indicator, revised");
        r.document_number = QStringLiteral("D-1024");
        // An empty text is a value like the others: the command must clear the revision, and the
        // undo must bring the old text back.
        r.revision = QString();
        active_view = sheet;
        active_scene = sheet->scene;
        ROUND_TRIP(sheet, [&] { push(sheet, new change_page_and_labelling(r)); });
        QCOMPARE(sheet->undo_stack.text(0), QStringLiteral("Change Page and Labelling Properties"));
        QVERIFY(!r.differs_from(sheet));
        QCOMPARE(sheet->page_width, 1653543);
        QCOMPARE(texts(sheet).mid(4), texts_before.mid(4)); // date and page untouched
        for (int i = 0; i < 4; ++i) QVERIFY(sheet->title_texts[i]->bounds != bounds_before[i]);
        QCOMPARE(sheet->title_texts[4]->bounds, bounds_before[4]);
        const QImage block_after = block(sheet);
        QVERIFY(block_after != block_before);
        block_before.save(artifact_path(QStringLiteral("page_change_before.png")));
        block_after.save(artifact_path(QStringLiteral("page_change_after.png")));
        QCOMPARE(texts(other), other_before);

        // Undone and redone from its own stack while another sheet is current: it acts on
        // the sheet it was made for.
        w->change_document(1);
        QCOMPARE(active_view, other);
        // The undo is called on the sheet's own stack while active_view is the other sheet. The
        // command must therefore use the view it was made for, and the next check makes sure that
        // it does not switch the active view.
        sheet->undo_stack.undo();
        QCOMPARE(active_view, other);
        QCOMPARE(sheet->page_width, width_before);
        QCOMPARE(sheet->page_height, height_before);
        QCOMPARE(texts(sheet), texts_before);
        for (int i = 0; i < 6; ++i) QCOMPARE(sheet->title_texts[i]->bounds, bounds_before[i]);
        QCOMPARE(texts(other), other_before);
        // Both sheets started with the same page size, so the width recorded from the first also
        // serves as the expected width of the second.
        QCOMPARE(other->page_width, width_before);
        QCOMPARE(block(sheet), block_before);
        sheet->undo_stack.redo();
        QCOMPARE(sheet->page_height, 1169291);
        QCOMPARE(texts(other), other_before);
    }

    // A view without title texts changes only its page.
    void change_page_and_labelling_on_a_board()
    {
        document_fixture doc(document_fixture::BOARD);
        page_result r = page_result::of(doc.view);
        const qint32 width_before = r.page_width;
        r.page_width = 500000;
        // The title has nowhere to go on a board. It is set to show that the command passes over
        // it instead of reaching for title texts that the view does not have.
        r.title = QStringLiteral("no title block");
        ROUND_TRIP(doc.view, [&] { push(doc.view, new change_page_and_labelling(r)); });
        QCOMPARE(doc.view->page_width, 500000);
        undo_step(doc.view);
        QCOMPARE(doc.view->page_width, width_before);
    }

private:
    // Written by init and read by cleanup, so it holds the count for the row that is running.
    live_counts live_before;
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class definition.
OSTREL_TEST_MAIN(test_properties)
#include "test_properties.moc"
