// What a new document view holds, by kind, and what its destruction frees.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/editor_host_of_program.h"
#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/scene.h"

#include <QLabel>

using namespace ostrel_test;

// Builds document views through document_fixture and checks them from construction to deletion.
// One table-driven test compares the starting fields of four document kinds. The others look at
// effects outside the view: the global clearances a board view resets, the live record counts
// after a view is deleted, and the undo stack's connection to the main window. These tests write
// program-wide variables, so they depend on the reset that runs before each one.
class test_view_state : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so clearances
    // or an active view left by one case don't reach the next.
    void init() { reset_program_state(); }

    // Qt Test pairs this with constructor_by_kind through the _data suffix and runs that test once
    // per row.
    void constructor_by_kind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("active_layer");
        QTest::addColumn<bool>("library_component");
        QTest::addColumn<int>("title_texts");
        QTest::addColumn<int>("gerber_layers");
        QTest::newRow("sheet") << int(document_fixture::SHEET) << 0 << false << 6 << 0;
        QTest::newRow("board") << int(document_fixture::BOARD) << 7 << false << 0 << 9;
        QTest::newRow("symbol file") << int(document_fixture::SYMBOL_FILE) << 0 << true << 6 << 0;
        QTest::newRow("footprint file") << int(document_fixture::FOOTPRINT_FILE) << 7 << true << 0 << 9;
    }

    void constructor_by_kind()
    {
        QFETCH(int, kind);
        QFETCH(int, active_layer);
        QFETCH(bool, library_component);
        QFETCH(int, title_texts);
        QFETCH(int, gerber_layers);
        document_fixture doc(static_cast<document_fixture::kind>(kind), QStringLiteral("Doc"));
        myGraphicsView* v = doc.view;
        QCOMPARE(v->name, QStringLiteral("Doc"));
        QCOMPARE(int(v->active_layer), active_layer);
        QCOMPARE(v->page_width, 1169289);
        QCOMPARE(v->page_height, 826770);
        QCOMPARE(v->sceneRect(), QRectF(-2000000, -2000000, 4000000, 4000000));
        QCOMPARE(int(v->ratsnest_dirty), 1);
        QCOMPARE(int(v->ground_plane_sketch_mode), 1);
        QCOMPARE(int(v->tool_mode), 0);
        QCOMPARE(int(v->is_preview), 0);
        QVERIFY(v->hasMouseTracking());
        QVERIFY(v->ruler_label && v->ruler_label->isHidden());
        QVERIFY(v->probe_wire && v->probe_wire->type == OBJ_WIRE);

        QCOMPARE(v->library_component != nullptr, library_component);
        if (library_component) {
            QCOMPARE(v->library_component->alias, QStringLiteral("U"));
            QCOMPARE(v->library_component->name, QStringLiteral("U***"));
            QCOMPARE(v->library_component->value, QStringLiteral("Value"));
        }

        // Empty slots are skipped, so a board passes with a count of 0 when all its slots are
        // null.
        int titles = 0;
        for (object_data* t : v->title_texts) {
            if (!t) continue;
            ++titles;
            QCOMPARE(int(t->layerfrom), 1);
            QCOMPARE(int(t->font_height), 10);
            QCOMPARE(t->textposition, 'R');
        }
        QCOMPARE(titles, title_texts);
        // Slots 0 to 5 are dereferenced only when titles were found; a board's null slots would
        // crash here.
        if (titles) {
            QCOMPARE(v->title_texts[0]->text, QStringLiteral("Organization"));
            QCOMPARE(v->title_texts[3]->text, QStringLiteral("Rev."));
            QVERIFY(v->title_texts[4]->text.isEmpty() && v->title_texts[5]->text.isEmpty());
        }

        // The flags are summed, so the total is a count only while each is 0 or 1. Of the 13
        // layers a board has 9 set and 4 clear.
        int gerber = 0;
        for (int layer = 0; layer < 13; ++layer) {
            QCOMPARE(int(v->layer_flags[layer].visible), 1);
            QCOMPARE(int(v->layer_flags[layer].printable), 1);
            gerber += v->layer_flags[layer].gerber;
        }
        QCOMPARE(gerber, gerber_layers);
        if (gerber) QCOMPARE(int(v->layer_flags[12].gerber), 0);  // Help stays out of the Gerber output
    }

    void every_new_board_view_resets_the_clearances()
    {
        // The starting values differ from 5000 and the two switches from 1, so the checks at the
        // end can't pass unless the board view wrote them.
        line_to_line = line_to_via = via_to_via = 100;
        check_line_to_line = check_line_to_via = check_via_to_via = 200;
        realtime_drc = insulation_check = 0;
        {
            document_fixture sheet(document_fixture::SHEET);
            QCOMPARE(line_to_line, 100);  // a sheet leaves them alone
        }
        document_fixture board(document_fixture::BOARD);
        for (qint32 v : {line_to_line, line_to_via, via_to_via, check_line_to_line, check_line_to_via,
                         check_via_to_via})
            QCOMPARE(v, 5000);
        QCOMPARE(int(realtime_drc), 1);
        QCOMPARE(int(insulation_check), 1);
    }

    void destruction_frees_what_the_view_owns()
    {
        if (!live_counters_enabled()) QSKIP("built without live counters");
        const live_counts before = live_now();
        {
            // A footprint file is used because its view also owns a library part, so the component
            // count covers that as well.
            document_fixture board(document_fixture::FOOTPRINT_FILE);
            myComponent* c = board.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            node_data* a = board.node(0, 0);
            node_data* b = board.node(10000, 0);
            board.pad(c, a, 1, 6000, 4000, 3000);
            board.pad(c, b, 2, 6000, 4000, 3000);
            board.wire(a, b, 7, 1500);
            c->set_selected(1, active_view);
            // Deleting the view alone keeps the scene's objects alive.
            myGraphicsView* view = board.view;
            // The fixture gets a replacement on the same scene, so it isn't left holding the
            // deleted view when it goes out of scope.
            board.view = new myGraphicsView(board.scene, nullptr, false, QString(), program_editor_host());
            // Records still being drawn belong to the view.
            view->pending_polyline = new object_data(OBJ_POLYLINE);
            view->pending_shape = new object_data(OBJ_RECTANGLE);
            // Counted after the replacement and both drawings exist, so the later drop of 3 is due
            // to the deletion alone.
            const long objects = live_now().objects;
            active_view = view;
            delete view;
            // What is left belongs to the replacement view: its two probe nodes and its
            // library part.
            QCOMPARE(live_now().nodes, before.nodes + 2);
            // The part c and the old library part are both gone, while its pads still count as
            // live objects in the scene.
            QCOMPARE(live_now().components, before.components + 1);
            QCOMPARE(live_now().objects, objects - 3);  // its probe wire and the two drawings
        }
        // The fixture has gone out of scope, so the scene's objects and the replacement view must
        // be freed too.
        QCOMPARE(live_now(), before);
    }

    void the_preview_built_without_a_main_window_is_not_connected()
    {
        // The window must not exist yet, since the case depends on the preview being made while
        // main_window is still null.
        QVERIFY(!main_window);
        test_window window;
        QVERIFY(part_preview_view && part_preview_scene);
        QCOMPARE(int(part_preview_view->is_preview), 1);
        QCOMPARE(part_preview_view->size(), QSize(300, 300));
        // disconnect returns false when there was no such connection, which makes it a probe for
        // one.
        QVERIFY(!QObject::disconnect(&part_preview_view->undo_stack, &QUndoStack::canUndoChanged, window.window,
                                     &win_main::edit_can_undo_changed));

        // A view made once the window exists reports to it.
        document_fixture sheet(document_fixture::SHEET);
        // Here true proves the connection existed, but the call also removes it, so this stack no
        // longer reports to the window.
        QVERIFY(QObject::disconnect(&sheet.view->undo_stack, &QUndoStack::canUndoChanged, window.window,
                                    &win_main::edit_can_undo_changed));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after the class
// for the test to link.
OSTREL_TEST_MAIN(test_view_state)
#include "test_view_state.moc"
