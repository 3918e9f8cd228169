// Delete and Cut through the main window on real documents: the selection goes as one
// undo step with what hangs on it (board tracks up to the first junction or via), the
// wires at deleted schematic pins stay, an undone Cut leaves the clipboard empty, and
// the ident and value of a library part can't be deleted or cut.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/commands/commands.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>

using ostrel_test::document_dump;
using ostrel_test::document_fixture;
using ostrel_test::dump_difference;
using ostrel_test::dump_options;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::tab_view;
using ostrel_test::test_window;
using ostrel_test::bound_all;
using ostrel_test::without_selection;

namespace {

// The directory goes into the global first, because load_vector_font() is given no path of its
// own.
void load_font(win_main* w)
{
    vector_font_dir = ostrel_test::source_path(QStringLiteral("Internal_Vector_Font"));
    w->load_vector_font();
}

// Compares addresses only and doesn't read the object, so it can be asked about one that a command
// has just taken out. The const_cast is there because the list holds non-const pointers.
bool in_scene(const myGraphicsView* v, const object_data* o)
{
    return v->scene->objects().contains(const_cast<object_data*>(o));
}

} // namespace

// Three of the tests count live objects: they take the count, do all their work in an inner block,
// and compare once the block has closed and the window with its documents and undo stack is gone.
// Code added to them that creates or deletes objects belongs inside that block.
class test_deleting : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function and again before each data row, so the Delete
    // row and the Cut row both start from a reset.
    void init() { ostrel_test::reset_program_state(); }

    void a_deleted_footprint_takes_its_tracks_up_to_the_first_via()
    {
        // Taken outside the block so that test_window is destroyed before the second count. An
        // object that a delete, undo or redo leaves without an owner then shows up as a
        // difference.
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            // R1's pad -t1- bend -t2- via -t3- R2's pad; and from R1's pad -t4- a
            // junction -t5-, -t6-: t4 goes, the tracks beyond the junction stay.
            myComponent* r1 = doc.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
            myComponent* r2 = doc.component(QStringLiteral("R"), QStringLiteral("R2"), QStringLiteral("1k"));
            node_data* p1 = doc.node(0, 0);
            node_data* p2 = doc.node(100000, 0);
            doc.pad(r1, p1, 1, 5000, 3000, 2000);
            doc.pad(r2, p2, 1, 5000, 3000, 2000);
            node_data* bend = doc.node(30000, 0);
            node_data* at_via = doc.node(60000, 0);
            // at_via joins two tracks just as bend does. Only the via tells the two nodes apart,
            // so it alone has to stop the removal after t2; without it the walk would have no
            // reason to spare t3.
            doc.via(at_via, 3000, 1500);
            object_data* t1 = doc.wire(p1, bend, LAYER_COPPER_TOP, 1000);
            object_data* t2 = doc.wire(bend, at_via, LAYER_COPPER_TOP, 1000);
            object_data* t3 = doc.wire(at_via, p2, LAYER_COPPER_TOP, 1000);
            // Three tracks meet here, t4, t5 and t6, which makes this node a branch and not a
            // bend. When t4 goes, two tracks are still joined at it.
            node_data* junction = doc.node(0, 30000);
            object_data* t4 = doc.wire(p1, junction, LAYER_COPPER_TOP, 1000);
            object_data* t5 = doc.wire(junction, doc.node(-20000, 30000), LAYER_COPPER_TOP, 1000);
            object_data* t6 = doc.wire(junction, doc.node(20000, 30000), LAYER_COPPER_TOP, 1000);
            bound_all(v);
            // Only the footprint is selected. Whatever tracks disappear do so because the command
            // followed them from the pad, not because they were picked.
            ostrel_test::select_objects(v, {}, {r1});
            // Taken before the command and without the selection, which the Delete empties. It
            // describes the document alone, the state an undo has to bring back.
            const QString original = document_dump(v, without_selection());

            w->edit_delete();
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), QStringLiteral("Delete"));
            QVERIFY(!v->components.contains(r1));
            QVERIFY(!in_scene(v, t1) && !in_scene(v, t2) && !in_scene(v, t4));
            QVERIFY(in_scene(v, t3) && in_scene(v, t5) && in_scene(v, t6));
            // The nodes left with nothing went too; the via's and the junction's stay.
            QVERIFY(!commands::is_listed(active_view, p1) && !commands::is_listed(active_view, bend));
            QVERIFY(commands::is_listed(active_view, at_via) && commands::is_listed(active_view, junction));
            QVERIFY(v->selected_objects.isEmpty() && v->selected_components.isEmpty());
            ostrel_test::check_undo_redo(v, original);
        }
        QCOMPARE(live_now(), before);
    }

    void a_deleted_part_leaves_its_wires_with_free_ends()
    {
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            node_data* n1 = doc.node(0, 0);
            node_data* n2 = doc.node(0, 10000);
            doc.pin(u1, n1, 1, QStringLiteral("A"), POS_LEFT);
            doc.pin(u1, n2, 2, QStringLiteral("B"), POS_LEFT);
            // The wire starts on the pin's own node, so pin and wire share n1, and w2 shares n2 in
            // the same way. Deleting the part has to separate them without moving the wire ends.
            object_data* w1 = doc.wire(n1, doc.node(-30000, 0), LAYER_WIRE, 0);
            object_data* w2 = doc.wire(n2, doc.node(-30000, 10000), LAYER_WIRE, 0);
            bound_all(v);
            ostrel_test::select_objects(v, {}, {u1});
            const QString original = document_dump(v, without_selection());

            w->edit_delete();
            CHECK_DOCUMENT(v);
            QVERIFY(in_scene(v, w1) && in_scene(v, w2));
            // The wire end is where it was but no longer on n1: n1 and n2 are off the view's list,
            // as checked below, so node1 is now a different node at the same point, with no
            // terminal set.
            QCOMPARE(w1->node1->point, QPoint(0, 0));
            QVERIFY(!w1->node1->terminal && !w2->node1->terminal);
            QVERIFY(!commands::is_listed(active_view, n1) && !commands::is_listed(active_view, n2));
            QCOMPARE(v->undo_stack.count(), 1);
            ostrel_test::check_undo_redo(v, original);
        }
        QCOMPARE(live_now(), before);
    }

    // A part with one of its two wires, a free text and a wire between two free nodes:
    // everything selected goes, the unselected wire stays at the pin's old place.
    void a_mixed_selection_goes_in_one_step_data()
    {
        // Both commands must change the document in the same way. The flag picks the command, the
        // expected undo text and the extra clipboard checks that only a Cut needs.
        QTest::addColumn<bool>("cut");
        QTest::newRow("Delete") << false;
        QTest::newRow("Cut") << true;
    }
    void a_mixed_selection_goes_in_one_step()
    {
        QFETCH(bool, cut);
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            document_fixture doc(v, v->scene);
            myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("7400"));
            node_data* n1 = doc.node(0, 0);
            doc.pin(u1, n1, 1, QStringLiteral("A"), POS_LEFT);
            node_data* left = doc.node(-30000, 0);
            node_data* up = doc.node(0, -30000);
            // n1 carries the pin and two wires, of which only this one is selected. Its far node,
            // left, has nothing else on it and must go too, while up keeps the other wire.
            object_data* going = doc.wire(n1, left, LAYER_WIRE, 0);
            object_data* staying = doc.wire(n1, up, LAYER_WIRE, 0);
            object_data* note = doc.text(20000, 20000, QStringLiteral("note"), LAYER_NORMAL);
            // f1 and f2 have no pin and no wire but loose, so both must vanish with it.
            node_data* f1 = doc.node(40000, 0);
            node_data* f2 = doc.node(60000, 0);
            object_data* loose = doc.wire(f1, f2, LAYER_WIRE, 0);
            bound_all(v);
            ostrel_test::select_objects(v, {going, note, loose}, {u1});
            const QString original = document_dump(v, without_selection());
            // A running operation ends first.
            w->operation_in_progress = true;
            // The running operation is only a flag set by hand; with the select tool active there
            // is no half-drawn object to finish. The command has to clear the flag itself.
            v->tool_mode = TOOL_SELECT;

            if (cut)
                w->edit_cut();
            else
                w->edit_delete();
            CHECK_DOCUMENT(v);
            QVERIFY(!w->operation_in_progress);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), cut ? QStringLiteral("Cut") : QStringLiteral("Delete"));
            QVERIFY(!v->components.contains(u1));
            QVERIFY(!in_scene(v, going) && !in_scene(v, note) && !in_scene(v, loose));
            QVERIFY(in_scene(v, staying));
            // The same place but not the same node: n1 is checked as unlisted below, so the
            // surviving wire has been given a new end at (0, 0).
            QCOMPARE(staying->node1->point, QPoint(0, 0));
            QVERIFY(commands::is_listed(active_view, staying->node1) && commands::is_listed(active_view, up));
            for (node_data* n : {n1, left, f1, f2}) QVERIFY(!commands::is_listed(active_view, n));
            QCOMPARE(int(net_highlight), 0);
            // A Cut also prepares a later Paste: the kind is 'P', where a Duplicate uses 'D', and
            // the source records what sort of file and document the copies came from, since a
            // sheet's copies are not offered for pasting on a board.
            if (cut) {
                QCOMPARE(int(v->tool_mode), int(TOOL_SELECT));
                QCOMPARE(paste_kind, 'P');
                QCOMPARE(int(clipboard_source.file_type), int(FILE_PROJECT));
                QCOMPARE(int(clipboard_source.document_kind), int(DOCUMENT_SCHEMATIC));
            }
            ostrel_test::check_undo_redo(v, original);
            // The clipboard has to be looked at in the undone state, so the step is undone here
            // explicitly instead of relying on where check_undo_redo stops.
            ostrel_test::undo_step(v);
            // Undone, the objects are back and the clipboard holds no copies of them.
            QVERIFY(clipboard.objects.isEmpty() && clipboard.components.isEmpty() && clipboard.nodes.isEmpty());
            COMPARE_DUMPS(original, document_dump(v, without_selection()));
        }
        QCOMPARE(live_now(), before);
    }

    void nothing_selected_is_no_step()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* v = tab_view(w.window, 0);
        document_fixture doc(v, v->scene);
        // Gives the commands something they could wrongly take: the sheet isn't empty, only the
        // selection is.
        doc.text(0, 0, QStringLiteral("note"), LAYER_NORMAL);
        w->edit_delete();
        w->edit_cut();
        QCOMPARE(v->undo_stack.count(), 0);
        // The fixture added the note without an undo step, so a modified mark could only come from
        // the two commands.
        QVERIFY(!w->isWindowModified());
    }

    void the_ident_and_value_of_a_library_part_stay_data()
    {
        // Two rows cover both commands and both kinds of library file without crossing them. The
        // expected message changes with the command, not with the file.
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("footprint");
        QTest::addColumn<QString>("message");
        QTest::newRow("Delete in a symbol") << false << false << QStringLiteral("Can't delete Ident or Value");
        QTest::newRow("Cut in a footprint") << true << true << QStringLiteral("Can't cut Ident or Value");
    }
    void the_ident_and_value_of_a_library_part_stay()
    {
        QFETCH(bool, cut);
        QFETCH(bool, footprint);
        QFETCH(QString, message);
        test_window w;
        load_font(w.window);
        if (footprint)
            ostrel_test::open_footprint_file(w.window);
        else
            ostrel_test::open_symbol_file(w.window, 1);
        myGraphicsView* v = active_view;
        // QVERIFY returns from the test on failure, so a null view is reported here before
        // v->scene is read.
        QVERIFY(v);
        document_fixture doc(v, v->scene);
        // The label stands directly in the file and isn't appended to a component, unlike an ident
        // on a sheet. Its layer follows the kind of file.
        object_data* ident = doc.object(OBJ_IDENT, footprint ? LAYER_SILK_TOP : LAYER_NORMAL);
        ident->point1 = QPoint(0, 0);
        ident->font_height = 10;
        ident->text = QStringLiteral("U?");
        // An ordinary object selected together with the ident. The refusal must cover the whole
        // selection: removing the line and sparing only the label would be wrong.
        object_data* line = doc.object(OBJ_POLYLINE, footprint ? LAYER_SILK_TOP : LAYER_NORMAL);
        line->points = {QPoint(0, 0), QPoint(10000, 0)};
        bound_all(v);
        ostrel_test::select_objects(v, {ident, line});
        // Unlike the other tests, this one doesn't leave the selection out, because a refused
        // command must keep that unchanged as well.
        const QString original = document_dump(v);

        // Has to exist before the command runs so that it catches the message, and it stays in
        // place for the second delete further down.
        message_recorder boxes;
        if (cut)
            w->edit_cut();
        else
            w->edit_delete();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Error"));
        QCOMPARE(boxes.last().text, message);
        QCOMPARE(boxes.last().icon, QMessageBox::Warning);
        QCOMPARE(v->undo_stack.count(), 0);
        COMPARE_DUMPS(original, document_dump(v));

        // Without the label the rest goes.
        v->view_deselect_all();
        ostrel_test::select_objects(v, {line});
        w->edit_delete();
        // Still the one message from the refused command: deleting the line alone raised no second
        // one.
        QCOMPARE(boxes.count(), 1);
        QVERIFY(!in_scene(v, line) && in_scene(v, ident));
        CHECK_DOCUMENT(v);
    }
};

// The test class has Q_OBJECT inside a .cpp, so its .moc file must be included after the class;
// without it the meta-object code is missing and the program doesn't link.
OSTREL_TEST_MAIN(test_deleting)
#include "test_deleting.moc"
