// Clicks sent to a document view's viewport: the insert tools through the object
// properties dialog, circles and rectangles with and without paints, outlines, the
// zoom tool, the hand and the middle button, setting the origin, and the add tool with
// nothing floating.
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "model/tables.h"
#include "app/win_main.h"
#include "dialogs/win_object_prop.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/encodings.h"
#include "model/scene.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

using namespace ostrel_test;

namespace {

// The properties dialog answered "accepted" with a text typed into it, where its kind
// has one.
dialog_answers::action accept_with_text(const QString& text)
{
    // The text is captured by value because the lambda runs later, when the dialog opens, and by
    // then the reference passed in may be gone.
    return [text](QDialog& d) {
        // The cast is unchecked, so this answer may be queued only where the next dialog is a
        // win_object_prop.
        auto& prop = static_cast<win_object_prop&>(d);
        if (prop.text_edit) prop.text_edit->setText(text);
        d.accept();
    };
}

// The values travel through an int column of the data table, where rows without a setup write a
// plain 0, so NO_NODE has to stay first.
enum node_setup { NO_NODE, FREE_NODE, TERMINAL_NODE };

} // namespace

// QTest::addColumn and QFETCH carry the value in a QVariant, which needs the enum declared as a
// metatype. The macro has to stand at global scope and ahead of the first use in the class.
Q_DECLARE_METATYPE(document_fixture::kind)

class test_mouse_press : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, but not between
    // the passes of a loop inside one test.
    void init() { reset_program_state(); }

    // The first six columns are what insert_tools() sets up and the last four what it expects. The
    // values are streamed by position, so a new column needs a value at the same place in each
    // row.
    void insert_tools_data()
    {
        QTest::addColumn<document_fixture::kind>("kind");
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("layer"); // active layer of a board
        QTest::addColumn<int>("gates");
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("answer"); // the pad-or-via question: 0 pad, 1 via
        QTest::addColumn<int>("kind_made");
        QTest::addColumn<bool>("new_node");
        QTest::addColumn<int>("mirror");
        QTest::addColumn<QString>("title");
        using D = document_fixture;
        QTest::newRow("sheet text") << D::SHEET << 9 << 0 << 1 << 0 << 0 << 5 << false << 0 << "Insert Text";
        // This row and the next differ only in the active layer and the result: text on layer 10
        // is made mirrored, on layer 12 it is not.
        QTest::newRow("bottom silk text")
            << D::BOARD << 9 << 10 << 1 << 0 << 0 << 5 << false << 1 << "Insert Text";
        QTest::newRow("help text") << D::BOARD << 9 << 12 << 1 << 0 << 0 << 5 << false << 0 << "Insert Text";
        QTest::newRow("pin") << D::SYMBOL_FILE << 10 << 0 << 1 << 0 << 0 << 8 << true << 0 << "Insert Pin";
        // In a symbol file the pin gets a node of its own even though a free wire end lies under
        // the click. The power symbol on a sheet, further down, takes such a node over instead.
        QTest::newRow("pin on a wire end")
            << D::SYMBOL_FILE << 10 << 0 << 1 << int(FREE_NODE) << 0 << 8 << true << 0 << "Insert Pin";
        // Only the gate count differs from the plain pin row, and with three gates the tool makes
        // an object of type 15 that has no node, hence false for new_node.
        QTest::newRow("gate pin") << D::SYMBOL_FILE << 10 << 0 << 3 << 0 << 0 << 15 << false << 0
                                  << "Insert Pin";
        QTest::newRow("symbol pad") << D::SYMBOL_FILE << 11 << 0 << 1 << 0 << 0 << 9 << true << 0
                                    << "Insert Pad/Via";
        QTest::newRow("footprint pad")
            << D::FOOTPRINT_FILE << 11 << 7 << 1 << 0 << 0 << 9 << true << 0 << "Insert Pad/Via";
        // The same click as in the row above, with the question answered 1 instead of 0, gives
        // type 10 instead of 9.
        QTest::newRow("footprint via")
            << D::FOOTPRINT_FILE << 11 << 7 << 1 << 0 << 1 << 10 << true << 0 << "Insert Pad/Via";
        // A board asks nothing and makes a via straight away, so the 0 in the answer column is
        // queued but never used.
        QTest::newRow("board via") << D::BOARD << 11 << 7 << 1 << 0 << 0 << 10 << true << 0
                                   << "Insert Pad/Via";
        QTest::newRow("port") << D::SHEET << 12 << 0 << 1 << 0 << 0 << 11 << true << 0
                              << "Insert Module Port";
        // The wire end has no terminal yet, so the power symbol becomes the terminal of that node
        // and the node count stays the same.
        QTest::newRow("power on a wire end")
            << D::SHEET << 16 << 0 << 1 << int(FREE_NODE) << 0 << 12 << false << 0 << "Insert Power";
        // The node under the click already has the port as its terminal. A node holds one
        // terminal, so the power symbol gets a second node at the same point and the count grows
        // by one.
        QTest::newRow("power on a pin")
            << D::SHEET << 16 << 0 << 1 << int(TERMINAL_NODE) << 0 << 12 << true << 0 << "Insert Power";
    }

    void insert_tools()
    {
        QFETCH(document_fixture::kind, kind);
        QFETCH(int, tool);
        QFETCH(int, layer);
        QFETCH(int, gates);
        QFETCH(int, setup);
        QFETCH(int, answer);
        QFETCH(int, kind_made);
        QFETCH(bool, new_node);
        QFETCH(int, mirror);
        QFETCH(QString, title);
        // Counted before the inner scope opens and compared after it closes, so whatever the
        // window, the document or the undo stack fails to release shows up as a difference.
        const live_counts before = live_now();
        {
            test_window window;
            document_fixture doc(kind);
            myGraphicsView* v = doc.view;
            set_hundredth_scale(v, false);
            // Documents without a library component skip this. The current part is 2 even in rows
            // with one gate, so it is the count, not the part number, that decides between a plain
            // pin and a gate pin.
            if (v->library_component) {
                v->library_component->partcount = gates;
                v->library_component->part = 2;
            }
            const QPoint at(20000, 10000);
            node_data* existing = nullptr;
            // The node lies exactly under the coming click, with a wire leading away from it. Only
            // the terminal setup also puts a port on it.
            if (setup != NO_NODE) {
                existing = doc.node(at.x(), at.y());
                doc.wire(existing, doc.node(50000, 10000), LAYER_WIRE, 1000);
                if (setup == TERMINAL_NODE) doc.terminal(OBJ_PORT, existing, QStringLiteral("IN"));
                for (object_data* o : doc.scene->objects()) o->update_bounds(active_view, file_type);
            }
            v->view_set_mode(quint8(tool));
            // Schematic views ignore the layer column, so the 0 in their rows has no effect.
            if (!v->is_schematic) v->active_layer = quint8(layer);
            // Both snapshots come after the setup, so the wire, the port and their nodes are not
            // mistaken for something the click made.
            const int nodes_before = v->nodes.size();
            const QVector<object_data*> objects_before = doc.scene->objects();

            // The script and the recorder have to be in place before the click, because the dialog
            // opens and is answered while mouse_click() is still running.
            dialog_answers answers;
            answers.then(accept_with_text(QStringLiteral("N1")));
            message_recorder messages;
            messages.answer({answer});
            mouse_click(v, at.x(), at.y());

            // Comparing the whole list also proves that exactly one dialog was opened.
            QCOMPARE(answers.titles, QStringList{title});
            QCOMPARE(messages.count(), kind == document_fixture::FOOTPRINT_FILE ? 1 : 0);
            if (messages.count()) {
                QCOMPARE(messages.last().title, QStringLiteral("Ostrel"));
                QCOMPARE(messages.last().buttons, QStringList({"&Pad", "&Via"}));
            }
            // The object and its node go in as a single step, which is why one undo further down
            // brings the node count back as well.
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), title);
            QVERIFY(!window->operation_in_progress);
            CHECK_DOCUMENT(v);

            object_data* made = nullptr;
            for (object_data* o : doc.scene->objects())
                if (!objects_before.contains(o)) made = o;
            QVERIFY(made);
            // The cast gives both sides the same type, which QCOMPARE's template expects.
            QCOMPARE(int(made->type), kind_made);
            // At a scale of 0.01 the click is 200 pixels right of the origin and 100 below it,
            // both whole numbers, so no rounding comes between the pixel and the document point.
            QCOMPARE(made->point1, at);
            QCOMPARE(int(made->textmirror), mirror);
            // The values the dialog gave; a pad's and a via's text is not theirs to set.
            QCOMPARE(made->text == QLatin1String("N1"), kind_made != OBJ_PAD && kind_made != OBJ_VIA);
            QCOMPARE(v->nodes.size(), nodes_before + (new_node ? 1 : 0));
            if (kind_made == OBJ_PARTPIN) {
                QVERIFY(!made->node1);
                // For a gate pin the drill field holds the number of the part it belongs to, here
                // the 2 set on the library component above.
                QCOMPARE(made->drill, 2);
            } else if (kind_made != OBJ_TEXT) {
                // The link has to hold in both directions: the object points to its node and the
                // node names the object as its terminal. Text is left out because it has no node.
                QVERIFY(made->node1);
                QCOMPARE(made->node1->terminal, made);
                QCOMPARE(made->node1->point, at);
                // Without a setup, existing is null while node1 is not, so the left side is false,
                // which agrees with new_node being true in those rows.
                QCOMPARE(made->node1 == existing, !new_node);
            }

            undo_step(v);
            CHECK_DOCUMENT(v);
            QCOMPARE(v->nodes.size(), nodes_before);
            // Undo must hand the node back as it was: free again where the power symbol had taken
            // it over, still the port's where the port was there first.
            if (existing) QCOMPARE(existing->terminal != nullptr, setup == TERMINAL_NODE);
            redo_step(v);
            CHECK_DOCUMENT(v);
        }
        QCOMPARE(live_now(), before);
    }

    void rejected_insert_leaves_nothing()
    {
        const live_counts before = live_now();
        {
            test_window window;
            document_fixture doc(document_fixture::SHEET);
            set_hundredth_scale(doc.view, false);
            doc.view->view_set_mode(TOOL_ADD_POWER);
            dialog_answers answers; // no script: rejected
            mouse_click(doc.view, 0, 0);
            // 0 is QDialog::Rejected. The single entry shows that the dialog did open, so the
            // empty document below comes from the rejection and not from a click that missed.
            QCOMPARE(answers.results, QList<int>{0});
            QCOMPARE(doc.view->undo_stack.count(), 0);
            QVERIFY(doc.scene->objects().isEmpty());
            QVERIFY(doc.view->nodes.isEmpty());
        }
        QCOMPARE(live_now(), before);
    }

    // The power page's "Show Name?" is the new symbol's fill flag: it goes in with the
    // name and the shape, and the direction is the tool's own.
    void inserted_power_takes_show_name()
    {
        const live_counts before = live_now();
        {
            test_window window;
            document_fixture doc(document_fixture::SHEET);
            set_hundredth_scale(doc.view, false);
            doc.view->view_set_mode(TOOL_ADD_POWER);
            dialog_answers answers;
            answers.then([](QDialog& d) {
                auto& prop = static_cast<win_object_prop&>(d);
                prop.text_edit->setText(QStringLiteral(" VCC "));
                prop.shape_combo->setCurrentIndex(POWER_CIRCLE);
                prop.show_name_box->setChecked(true);
                d.accept();
            });
            mouse_click(doc.view, 0, 0);
            QCOMPARE(doc.scene->objects().size(), 1);
            const object_data* power = doc.scene->objects().first();
            QCOMPARE(int(power->type), int(OBJ_POWER));
            // The text was typed with a blank on each side; the object keeps it trimmed.
            QCOMPARE(power->text, QStringLiteral("VCC"));
            QCOMPARE(int(power->shape), int(POWER_CIRCLE));
            QCOMPARE(int(power->fillpolygon), 1);
            QCOMPARE(power->textposition, char(POS_LEFT));
            CHECK_DOCUMENT(doc.view);
            undo_step(doc.view);
            CHECK_DOCUMENT(doc.view);
            redo_step(doc.view);
            CHECK_DOCUMENT(doc.view);
            // The object is looked up again, so the check does not depend on redo bringing back
            // the one that power points to.
            QCOMPARE(int(doc.scene->objects().first()->fillpolygon), 1);
        }
        QCOMPARE(live_now(), before);
    }

    // A press, one move and a release, with a paint after the move or none at all: the
    // committed shape is the same, computed from the release's own position.
    void shapes_without_paints_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("box"); // corner and size
        // The size counts both ends, as QRect does: from 0 to 20000 is a width of 20001.
        QTest::newRow("rectangle down right")
            << 8 << QPoint(0, 0) << QPoint(20000, 20000) << QRect(0, 0, 20001, 20001);
        // Dragged leftwards, the corners give QRect a width of 0 - 20000 + 1 = -19999. Normalised
        // as QRect::normalized() does it, the left edge becomes 1 and the width 19999. The height,
        // dragged downwards, is 20001 as for the rectangle.
        QTest::newRow("circle down left")
            << 7 << QPoint(20000, 0) << QPoint(0, 20000) << QRect(1, 0, 19999, 20001);
    }

    void shapes_without_paints()
    {
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, box);
        // Each pass builds its own window and document, so the painted pass starts without
        // anything the first one drew.
        for (const bool painted : {false, true}) {
            test_window window;
            document_fixture doc(document_fixture::SHEET);
            myGraphicsView* v = doc.view;
            set_hundredth_scale(v, painted);
            v->view_set_mode(quint8(tool));
            mouse_press(v, pixel_of(v, from.x(), from.y()));
            if (painted) v->viewport()->repaint();
            mouse_move(v, pixel_of(v, to.x(), to.y()), Qt::LeftButton);
            if (painted) v->viewport()->repaint();
            mouse_release(v, pixel_of(v, to.x(), to.y()));
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0),
                     tool == 7 ? QStringLiteral("Insert Circle") : QStringLiteral("Insert Rectangle"));
            // The shape under construction must be let go once it is in the scene; otherwise the
            // view would still hold it as pending.
            QVERIFY(!v->pending_shape);
            QCOMPARE(doc.scene->objects().size(), 1);
            const object_data* s = doc.scene->objects().first();
            QCOMPARE(int(s->type), tool == 7 ? int(OBJ_ELLIPSE) : int(OBJ_RECTANGLE));
            QCOMPARE(QRect(s->point1.x(), s->point1.y(), s->width, s->height), box);
            QVERIFY(!window->operation_in_progress);
            CHECK_DOCUMENT(v);
        }
    }

    void shape_released_where_it_started()
    {
        const live_counts before = live_now();
        {
            test_window window;
            document_fixture doc(document_fixture::SHEET);
            set_hundredth_scale(doc.view, false);
            doc.view->view_set_mode(TOOL_RECTANGLE);
            message_recorder messages;
            // Press and release fall on the same point, so the shape has no extent: the tool
            // reports an error, adds no undo step and drops the pending shape, which the live
            // counts then show to be freed.
            mouse_click(doc.view, 10000, 10000);
            QCOMPARE(messages.count(), 1);
            QCOMPARE(messages.last().title, QStringLiteral("Error"));
            QCOMPARE(messages.last().text, QStringLiteral("Can't finish here"));
            QCOMPARE(doc.view->undo_stack.count(), 0);
            QVERIFY(!doc.view->pending_shape);
            QVERIFY(!window->operation_in_progress);
        }
        QCOMPARE(live_now(), before);
    }

    // Clicks A, A, B, B, C: the repeated points add nothing, each vertex is where its
    // click was, and the last one follows the cursor.
    void polyline_vertices_data()
    {
        QTest::addColumn<bool>("painted");
        QTest::newRow("no paints") << false;
        QTest::newRow("paints") << true;
    }

    void polyline_vertices()
    {
        QFETCH(bool, painted);
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        set_hundredth_scale(v, painted);
        v->view_set_mode(TOOL_POLYLINE);
        const QVector<QPoint> clicks = {{0, 0}, {0, 0}, {20000, 0}, {20000, 0}, {20000, 20000}};
        for (const QPoint& c : clicks) {
            mouse_move(v, pixel_of(v, c.x(), c.y()));
            if (painted) v->viewport()->repaint();
            mouse_click(v, c.x(), c.y());
        }
        QVERIFY(v->pending_polyline);
        // Five clicks leave three different vertices. The fourth point is the loose end, which
        // still lies on the last vertex because the mouse has not moved since that click.
        QCOMPARE(v->pending_polyline->points,
                 QVector<QPoint>({{0, 0}, {20000, 0}, {20000, 20000}, {20000, 20000}}));
        QCOMPARE(v->pending_polyline->penwidth, double(sch_pen_width_normal));
        // Clicks alone do not finish a polyline, so the operation is still open when the fixtures
        // are destroyed.
        QVERIFY(window->operation_in_progress);
    }

    void ground_plane_starts_with_its_defaults()
    {
        test_window window;
        document_fixture doc(document_fixture::BOARD);
        set_hundredth_scale(doc.view, false);
        doc.view->view_set_mode(TOOL_GROUND_PLANE);
        mouse_click(doc.view, 10000, 10000);
        // The first click only starts the outline, so the plane is found in pending_polygon,
        // already carrying its defaults.
        const object_data* plane = doc.view->pending_polygon;
        QVERIFY(plane);
        QCOMPARE(int(plane->type), int(OBJ_GROUNDPLANE));
        QCOMPARE(plane->text, QStringLiteral("GND"));
        QCOMPARE(plane->width, 2500);
        QCOMPARE(plane->penwidth, 1000.0);
        QCOMPARE(int(plane->shape), int(PLANE_FULL));
        QCOMPARE(int(plane->layerfrom), int(LAYER_COPPER_TOP));
    }

    // The first click after choosing the zoom tool zooms in by the tool's factor: it is
    // taken where the mouse is, not on the grid.
    void zoom_tool()
    {
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        set_hundredth_scale(v, true);
        v->view_set_mode(TOOL_ZOOM);
        const QPoint centre(403, 297);
        mouse_press(v, centre);
        mouse_release(v, centre);
        // One left click multiplies the scale by 1.25, from 0.01 to 0.0125, and the right click
        // below divides it again. QCOMPARE allows for the rounding of doubles.
        QCOMPARE(v->view_scale(), 0.0125);
        mouse_press(v, centre, Qt::RightButton);
        mouse_release(v, centre, Qt::RightButton);
        QCOMPARE(v->view_scale(), 0.01);

        mouse_press(v, pixel_of(v, -100000, -50000));
        mouse_move(v, pixel_of(v, 100000, 50000), Qt::LeftButton);
        mouse_release(v, pixel_of(v, 100000, 50000));
        // The band is read from the globals that the press and the release leave behind, not from
        // the coordinates asked for, since the conversion to whole pixels may shift a corner.
        const QRect band =
            rect_from_corners(anchor_point.x, anchor_point.y, release_point.x, release_point.y);
        // About 200000 is expected. The check makes sure a real band was dragged before the two
        // scales are compared.
        QVERIFY(band.width() > 190000);
        document_fixture other(document_fixture::SHEET);
        set_hundredth_scale(other.view, true);
        // The expected scale comes from a second view that starts at the same scale and is fitted
        // to the same band directly, so no number has to be written down here.
        other.view->view_fit_rect(band.left(), band.top(), band.right(), band.bottom());
        QCOMPARE(v->view_scale(), other.view->view_scale());
        QCOMPARE(v->dragMode(), QGraphicsView::NoDrag);
    }

    void hand_and_middle_button_pan()
    {
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        myGraphicsView* v = doc.view;
        set_hundredth_scale(v, true);
        QScrollBar* h = v->horizontalScrollBar();
        QScrollBar* vert = v->verticalScrollBar();
        const int h0 = h->value(), v0 = vert->value();

        mouse_press(v, QPoint(400, 300), Qt::MiddleButton);
        mouse_move(v, QPoint(350, 280), Qt::MiddleButton);
        // The document follows the mouse: 50 pixels to the left raise the horizontal bar by 50,
        // and 20 pixels up raise the vertical one by 20.
        QCOMPARE(h->value(), h0 + 50);
        QCOMPARE(vert->value(), v0 + 20);
        mouse_release(v, QPoint(350, 280), Qt::MiddleButton);
        QVERIFY(!v->middle_panning);

        v->view_set_mode(TOOL_HAND);
        // Read anew, because the middle button has already scrolled the view away from h0 and v0.
        const int h1 = h->value(), v1 = vert->value();
        mouse_press(v, QPoint(400, 300));
        mouse_move(v, QPoint(300, 250), Qt::LeftButton);
        mouse_release(v, QPoint(300, 250));
        QCOMPARE(h->value(), h1 + 100);
        QCOMPARE(vert->value(), v1 + 50);
    }

    void set_origin_marks_the_file()
    {
        test_window window;
        document_fixture doc(document_fixture::BOARD);
        set_hundredth_scale(doc.view, false);
        pcb_grid_snap = 'G';
        doc.view->view_set_mode(TOOL_SET_ORIGIN);
        mouse_click(doc.view, 30000, -20000);
        QCOMPARE(doc.view->origin[0], 30000);
        QCOMPARE(doc.view->origin[1], -20000);
        // Moving the origin is not an undoable step, so the window notes the change in a flag of
        // its own.
        QCOMPARE(doc.view->undo_stack.count(), 0);
        QVERIFY(window->changed_without_undo);
    }

    // A view left in the add tool with nothing floating: a click drops nothing and
    // leaves the clipboard as it is.
    void add_tool_without_operation()
    {
        test_window window;
        document_fixture doc(document_fixture::SHEET);
        set_hundredth_scale(doc.view, false);
        // The mode is written directly instead of through view_set_mode(), which leaves the view
        // in the add tool without any paste having been started.
        doc.view->tool_mode = TOOL_ADD;
        paste_kind = 'P';
        // A click that rewrote the clipboard would show as a changed serial.
        const quint32 serial = clipboard_serial;
        mouse_click(doc.view, 0, 0);
        QCOMPARE(doc.view->undo_stack.count(), 0);
        QCOMPARE(clipboard_serial, serial);
        QCOMPARE(int(doc.view->tool_mode), int(TOOL_ADD));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file; without it the meta-object code would be missing at link time.
OSTREL_TEST_MAIN(test_mouse_press)
#include "test_mouse_press.moc"
