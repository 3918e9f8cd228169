// Copy, Cut, Paste and Duplicate through the main window's actions on real documents,
// with the paste buffer following real mouse moves and dropped by a real click: pasted
// parts get fresh idents and idstamps, pins and pads of library files fresh numbers, a
// pasted group keeps its shape, the clipboard survives an undone Cut that a later Copy
// replaced, and whatever is copied, floated, dropped or thrown away is freed exactly once.
#include "support/command_fixtures.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QCursor>
#include <QTabWidget>

using ostrel_test::bound_all;
using ostrel_test::document_dump;
using ostrel_test::document_fixture;
using ostrel_test::live_counts;
using ostrel_test::live_now;
using ostrel_test::pixel_of;
using ostrel_test::tab_view;
using ostrel_test::test_window;
using ostrel_test::without_selection;

namespace {

void load_font(win_main* w)
{
    vector_font_dir = ostrel_test::source_path(QStringLiteral("Internal_Vector_Font"));
    w->load_vector_font();
}

// A two-pin part with its ident label; the pins stand on new nodes at a and b.
myComponent* two_pin_part(document_fixture& doc, const QString& ident, qint32 idstamp, QPoint a, QPoint b)
{
    myComponent* c = doc.component(QStringLiteral("R"), ident, QStringLiteral("10k"));
    c->idstamp = idstamp;
    c->anchorpoint = a;
    doc.pin(c, doc.node(a.x(), a.y()), 1);
    doc.pin(c, doc.node(b.x(), b.y()), 2);
    object_data* label = doc.object(OBJ_IDENT, LAYER_NORMAL);
    label->point1 = a + QPoint(0, -10000);
    label->font_height = 10;
    label->textposition = POS_RIGHT;
    c->append_object(label);
    return c;
}

// R1 on (0, 0)-(20000, 0) and R2 on (40000, 0)-(60000, 0), wired from R1's pin 2 to
// R2's pin 1.
struct two_resistors
{
    myComponent* r1;
    myComponent* r2;
    object_data* wire;
};

two_resistors add_two_resistors(document_fixture& doc)
{
    two_resistors s;
    s.r1 = two_pin_part(doc, QStringLiteral("R1"), 1, QPoint(0, 0), QPoint(20000, 0));
    s.r2 = two_pin_part(doc, QStringLiteral("R2"), 2, QPoint(40000, 0), QPoint(60000, 0));
    s.wire = doc.wire(s.r1->objects.at(1)->node1, s.r2->objects.at(0)->node1, LAYER_WIRE, 0);
    max_part_id = 2;
    bound_all(doc.view);
    return s;
}

// The mouse cursor over the scene point of the view, where Paste and Duplicate look.
void put_cursor(myGraphicsView* v, int x, int y)
{
    QCursor::setPos(v->viewport()->mapToGlobal(pixel_of(v, x, y)));
}

// The floating buffer moved with the mouse to the point and dropped there by a click.
void drop_at(myGraphicsView* v, int x, int y)
{
    const QPoint p = pixel_of(v, x, y);
    ostrel_test::mouse_move(v, p);
    ostrel_test::mouse_press(v, p);
    ostrel_test::mouse_release(v, p);
}

// Selected the way a paint would leave it: the flags and lists set, the action states
// refreshed, but the node selection left as it was before (stale), as between two
// paints.
void select_stale(win_main* w, myGraphicsView* v, const QList<object_data*>& objects,
                  const QList<myComponent*>& components)
{
    active_view = v;
    active_scene = v->scene;
    v->view_deselect_all();
    for (object_data* o : objects) o->set_selected(1, active_view);
    for (myComponent* c : components) c->set_selected(1, active_view);
    w->change_selection();
}

QStringList names_of(const myGraphicsView* v)
{
    QStringList names;
    for (const myComponent* c : v->components) names << c->name;
    names.sort();
    return names;
}

bool lists_record(const copy_lists& lists, const node_data* n)
{
    return lists.nodes.contains(const_cast<node_data*>(n));
}

} // namespace

class test_clipboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }
    void cleanup()
    {
        clipboard_empty();
        paste_discard();
    }

    // Two parts and the wire between them, copied on sheet 1 with a stale node
    // selection, pasted on the same sheet or on sheet 2 of the project: R3 and R4 with
    // new idstamps, wired pin to pin through their own new nodes, the group's shape
    // kept and its centre on the grid point nearest the drop.
    void copy_and_paste_two_parts_with_their_wire_data()
    {
        QTest::addColumn<int>("target_tab");
        QTest::newRow("same sheet") << 0;
        QTest::newRow("another sheet") << 1;
    }
    void copy_and_paste_two_parts_with_their_wire()
    {
        QFETCH(int, target_tab);
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
            myGraphicsView* sheet1 = tab_view(w.window, 0);
            myGraphicsView* target = tab_view(w.window, target_tab);
            ostrel_test::set_hundredth_scale(sheet1, false);
            ostrel_test::set_hundredth_scale(target, false);
            document_fixture doc(sheet1, sheet1->scene);
            const two_resistors s = add_two_resistors(doc);
            select_stale(w.window, sheet1, {s.wire}, {s.r1, s.r2});
            QVERIFY(w->action_copy->isEnabled());
            w->action_copy->trigger();
            CHECK_DOCUMENT(sheet1);
            QCOMPARE(sheet1->undo_stack.count(), 0);
            QCOMPARE(clipboard.components.size(), 2);
            QCOMPARE(clipboard.objects.size(), 1);
            // The nodes of the copied pins and wire, though none was in the node selection.
            QCOMPARE(clipboard.nodes.size(), 4);
            const object_data* copied_wire = clipboard.objects.first();
            QVERIFY(lists_record(clipboard, copied_wire->node1) && lists_record(clipboard, copied_wire->node2));
            for (const node_data* n : qAsConst(sheet1->nodes)) QVERIFY(!n->clone);

            QRect source_rect = s.wire->display_rect(move_offset) | s.r1->bounds | s.r2->bounds;
            const QPoint source_centre((source_rect.left() + source_rect.right()) / 2,
                                       (source_rect.top() + source_rect.bottom()) / 2);

            w->document_tabs->setCurrentIndex(target_tab);
            QCOMPARE(active_view, target);
            QVERIFY(w->action_paste->isEnabled());
            const QString target_before = document_dump(target, without_selection());
            const int objects_before = target->scene->object_count();
            put_cursor(target, 33000, 41000);
            w->action_paste->trigger();
            QVERIFY(w->operation_in_progress);
            QCOMPARE(int(target->tool_mode), int(TOOL_ADD));
            // The buffer holds copies of its own, named before it floats.
            QCOMPARE(paste_buffer.components.size(), 2);
            QCOMPARE(paste_buffer.components.at(0)->name, QStringLiteral("R3"));
            QCOMPARE(paste_buffer.components.at(1)->name, QStringLiteral("R4"));
            for (const myComponent* c : qAsConst(paste_buffer.components))
                QVERIFY(!clipboard.components.contains(const_cast<myComponent*>(c)));
            // The first offset takes the centre to the origin, on the grid; the second
            // brings it to the grid point nearest the cursor.
            const QPoint back = target->grid_round(-source_centre.x(), -source_centre.y());
            QCOMPARE(paste_position, QPoint(30000, 40000));
            QCOMPARE(paste_buffer.nodes.first()->point, QPoint(20000, 0) + back + QPoint(30000, 40000));

            drop_at(target, 50000, 120000);
            CHECK_DOCUMENT(target);
            CHECK_PROJECT();
            QVERIFY(!w->operation_in_progress);
            QCOMPARE(int(target->tool_mode), int(TOOL_SELECT));
            QCOMPARE(target->undo_stack.count(), 1);
            QCOMPARE(target->undo_stack.text(0), QStringLiteral("Paste"));
            QCOMPARE(target->scene->object_count(), objects_before + 7);
            const QStringList expected = target_tab == 0 ? QStringList{"R1", "R2", "R3", "R4"}
                                                         : QStringList{"R3", "R4"};
            QCOMPARE(names_of(target), expected);
            myComponent* r3 = target->view_find_component(QStringLiteral("R3"));
            myComponent* r4 = target->view_find_component(QStringLiteral("R4"));
            QVERIFY(r3 && r4);
            QCOMPARE(r3->idstamp, 3);
            QCOMPARE(r4->idstamp, 4);
            QCOMPARE(max_part_id, 4);
            // The new wire joins R3's pin 2 to R4's pin 1 through new nodes.
            const node_data* r3_pin2 = r3->objects.at(1)->node1;
            const node_data* r4_pin1 = r4->objects.at(0)->node1;
            QCOMPARE(r3_pin2->wires.size(), 1);
            const object_data* new_wire = r3_pin2->wires.first();
            QVERIFY(new_wire != s.wire);
            QCOMPARE(new_wire->node2, r4_pin1);
            // Every point moved by one offset: the grid-rounded drop point less the
            // grid-rounded old centre.
            const QPoint offset = r3->objects.at(0)->node1->point;
            QCOMPARE(offset, back + target->grid_round(50000, 120000));
            QCOMPARE(r3_pin2->point, QPoint(20000, 0) + offset);
            QCOMPARE(r4_pin1->point, QPoint(40000, 0) + offset);
            QCOMPARE(r4->anchorpoint, QPoint(40000, 0) + offset);
            QCOMPARE(r3->objects.at(2)->point1, QPoint(0, -10000) + offset);
            // Spent: the clipboard is empty and Paste disabled until the next Copy.
            QVERIFY(clipboard.components.isEmpty() && clipboard.objects.isEmpty() && clipboard.nodes.isEmpty());
            QVERIFY(paste_buffer.components.isEmpty() && paste_buffer.nodes.isEmpty());
            w->change_selection();
            QVERIFY(!w->action_paste->isEnabled());
            ostrel_test::check_undo_redo(target, target_before);
            // A Copy on a sheet does not paste on the board.
            select_stale(w.window, sheet1, {s.wire}, {});
            w->document_tabs->setCurrentIndex(0);
            w->action_copy->trigger();
            w->document_tabs->setCurrentIndex(2);
            w->change_selection();
            QVERIFY(!w->action_paste->isEnabled());
        }
        QCOMPARE(live_now(), before);
    }

    // A footprint and its tracks duplicated on the board and dropped exactly over the
    // original: new nodes of no net that join nothing of the original, whose pads keep
    // their nets; the copy is a board-only part with the next free ident.
    void duplicate_on_a_board_keeps_the_nets_apart()
    {
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_project(w.window, {DOCUMENT_BOARD});
            myGraphicsView* v = tab_view(w.window, 0);
            ostrel_test::set_hundredth_scale(v, false);
            document_fixture doc(v, v->scene);
            myComponent* u1 = doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
            u1->idstamp = 4;
            node_data* p1 = doc.node(-10000, 0);
            node_data* p2 = doc.node(10000, 0);
            p1->net_id = 5;
            p2->net_id = 6;
            doc.pad(u1, p1, 1, 6000, 6000, 3000);
            doc.pad(u1, p2, 2, 6000, 6000, 3000);
            node_data* e1 = doc.node(-10000, -20000);
            node_data* e2 = doc.node(10000, 20000);
            object_data* t1 = doc.wire(p1, e1, LAYER_COPPER_TOP, 1000);
            object_data* t2 = doc.wire(p2, e2, LAYER_COPPER_TOP, 1000);
            max_part_id = 9;
            bound_all(v);
            const QString original = document_dump(v, without_selection());
            // Something on the clipboard from before: a Duplicate's drop spends it too.
            select_stale(w.window, v, {t1}, {});
            w->action_copy->trigger();
            QCOMPARE(clipboard.objects.size(), 1);

            select_stale(w.window, v, {t1, t2}, {u1});
            put_cursor(v, 0, 0);
            w->action_duplicate->trigger();
            QCOMPARE(paste_kind, 'D');
            QCOMPARE(paste_position, QPoint(0, 0));
            QCOMPARE(paste_buffer.components.first()->name, QStringLiteral("U2"));
            drop_at(v, 0, 0);
            CHECK_DOCUMENT(v);
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(v->undo_stack.text(0), QStringLiteral("Duplicate"));
            myComponent* u2 = v->view_find_component(QStringLiteral("U2"));
            QVERIFY(u2);
            QCOMPARE(u2->idstamp, -10);
            QCOMPARE(v->nodes.size(), 8);
            for (int pad = 0; pad < 2; ++pad) {
                const node_data* copy = u2->objects.at(pad)->node1;
                const node_data* source = u1->objects.at(pad)->node1;
                QVERIFY(copy != source);
                QCOMPARE(copy->point, source->point);
                QCOMPARE(copy->net_id, 0);
                QCOMPARE(copy->wires.size(), 1);
                QVERIFY(copy->wires.first() != t1 && copy->wires.first() != t2);
                QCOMPARE(source->wires.size(), 1);
            }
            QCOMPARE(p1->net_id, 5);
            QCOMPARE(p2->net_id, 6);
            QVERIFY(clipboard.objects.isEmpty());
            ostrel_test::check_undo_redo(v, original);
        }
        QCOMPARE(live_now(), before);
    }

    // Pins and pads pasted into a symbol or footprint file take the first numbers the
    // part does not use, and show them once dropped.
    void pasted_pins_and_pads_are_renumbered_data()
    {
        QTest::addColumn<bool>("footprint");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QList<int>>("copied");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("pads 1-3 next to 1-5") << true << QList<int>{1, 2, 3, 4, 5} << QList<int>{1, 2, 3}
                                              << QList<int>{6, 7, 8};
        QTest::newRow("pin 2 next to 1, 2, 4") << false << QList<int>{1, 2, 4} << QList<int>{2} << QList<int>{3};
    }
    void pasted_pins_and_pads_are_renumbered()
    {
        QFETCH(bool, footprint);
        QFETCH(QList<int>, numbers);
        QFETCH(QList<int>, copied);
        QFETCH(QList<int>, expected);
        const live_counts before = live_now();
        {
            test_window w;
            if (footprint)
                ostrel_test::open_footprint_file(w.window);
            else
                ostrel_test::open_symbol_file(w.window, 1);
            myGraphicsView* v = active_view;
            ostrel_test::set_hundredth_scale(v, false);
            document_fixture doc(v, v->scene);
            QList<object_data*> picked;
            for (int i = 0; i < numbers.size(); ++i) {
                node_data* n = doc.node(i * 20000, 0);
                object_data* o = footprint ? doc.pad(nullptr, n, numbers.at(i), 6000, 6000, 3000)
                                           : doc.pin(nullptr, n, numbers.at(i));
                o->text = QString::number(numbers.at(i));
                if (copied.contains(numbers.at(i))) picked << o;
            }
            bound_all(v);
            const QString original = document_dump(v, without_selection());
            select_stale(w.window, v, picked, {});
            w->action_copy->trigger();
            put_cursor(v, 0, 0);
            w->action_paste->trigger();
            QVERIFY(w->operation_in_progress);
            drop_at(v, 0, 100000);
            CHECK_DOCUMENT(v);
            QList<int> got;
            for (object_data* o : v->scene->objects())
                if (o->point1.y() > 50000) {
                    got << o->number;
                    QCOMPARE(o->text, QString::number(o->number));
                }
            std::sort(got.begin(), got.end());
            QCOMPARE(got, expected);
            ostrel_test::check_undo_redo(v, original);
        }
        QCOMPARE(live_now(), before);
    }

    // The clipboard outlives the file it was copied from: closed, and another footprint
    // opened, the copy pastes there with the first free numbers; a symbol file doesn't
    // take it.
    void the_clipboard_outlives_its_file()
    {
        const live_counts before = live_now();
        {
            test_window w;
            ostrel_test::open_footprint_file(w.window);
            {
                document_fixture doc(active_view, active_scene);
                doc.pad(nullptr, doc.node(0, 0), 4, 6000, 6000, 3000);
                object_data* pad = doc.pad(nullptr, doc.node(20000, 0), 7, 6000, 6000, 3000);
                bound_all(doc.view);
                select_stale(w.window, doc.view, {pad}, {});
            }
            w->action_copy->trigger();
            w->close_all_documents();
            QCOMPARE(clipboard.objects.size(), 1);

            ostrel_test::open_symbol_file(w.window, 1);
            w->change_selection();
            QVERIFY(!w->action_paste->isEnabled());
            w->edit_paste();
            QVERIFY(!w->operation_in_progress);
            QVERIFY(paste_buffer.objects.isEmpty());
            w->close_all_documents();

            ostrel_test::open_footprint_file(w.window);
            myGraphicsView* v = active_view;
            ostrel_test::set_hundredth_scale(v, false);
            w->change_selection();
            QVERIFY(w->action_paste->isEnabled());
            put_cursor(v, 0, 0);
            w->action_paste->trigger();
            drop_at(v, 10000, 10000);
            CHECK_DOCUMENT(v);
            QCOMPARE(v->scene->object_count(), 1);
            const object_data* pasted = v->scene->objects().first();
            QCOMPARE(pasted->number, 1);
            QCOMPARE(pasted->text, QStringLiteral("1"));
            QCOMPARE(pasted->node1->point, pasted->point1);
            QCOMPARE(pasted->width, 6000);
        }
        QCOMPARE(live_now(), before);
    }

    // A Cut, a Copy of something else, and the Cut undone: the Copy is still on the
    // clipboard and pastes. Undoing a Cut alone empties the clipboard.
    void an_undone_cut_leaves_a_later_copy_alone()
    {
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            ostrel_test::set_hundredth_scale(v, false);
            document_fixture doc(v, v->scene);
            object_data* a = doc.text(0, 0, QStringLiteral("cut me"), LAYER_NORMAL);
            object_data* b = doc.text(0, 30000, QStringLiteral("copy me"), LAYER_NORMAL);
            bound_all(v);
            select_stale(w.window, v, {a}, {});
            w->action_cut->trigger();
            QCOMPARE(v->undo_stack.count(), 1);
            QCOMPARE(clipboard.objects.size(), 1);
            QCOMPARE(clipboard.objects.first()->text, QStringLiteral("cut me"));
            QVERIFY(clipboard.objects.first() != a);

            select_stale(w.window, v, {b}, {});
            w->action_copy->trigger();
            ostrel_test::undo_step(v);
            CHECK_DOCUMENT(v);
            QVERIFY(v->scene->objects().contains(a));
            QCOMPARE(clipboard.objects.size(), 1);
            QCOMPARE(clipboard.objects.first()->text, QStringLiteral("copy me"));

            w->change_selection();
            put_cursor(v, 0, 0);
            w->action_paste->trigger();
            drop_at(v, 50000, 50000);
            CHECK_DOCUMENT(v);
            QCOMPARE(v->scene->object_count(), 3);
            QCOMPARE(v->undo_stack.text(v->undo_stack.count() - 1), QStringLiteral("Paste"));

            // Undone with its own copies still there, a Cut takes them away.
            select_stale(w.window, v, {b}, {});
            w->action_cut->trigger();
            QCOMPARE(clipboard.objects.size(), 1);
            ostrel_test::undo_step(v);
            QVERIFY(clipboard.objects.isEmpty() && clipboard.nodes.isEmpty());
        }
        QCOMPARE(live_now(), before);
    }

    // What floats and is thrown away, dropped, or taken back by an undo is freed once
    // and only once; Esc adds nothing to the document and keeps the clipboard.
    void floating_copies_are_freed_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("paste, Esc") << "copy paste esc";
        QTest::newRow("duplicate, Esc") << "duplicate esc";
        QTest::newRow("paste, Esc, paste, drop") << "copy paste esc paste drop";
        QTest::newRow("copy twice, paste, drop") << "copy copy paste drop";
        QTest::newRow("cut, paste floating, undo") << "cut paste undo";
        QTest::newRow("duplicate, drop") << "duplicate drop";
        QTest::newRow("paste, tool change") << "copy paste wire";
        QTest::newRow("paste, other sheet") << "copy paste tab";
    }
    void floating_copies_are_freed()
    {
        QFETCH(QString, steps);
        const live_counts before = live_now();
        {
            test_window w;
            load_font(w.window);
            ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
            myGraphicsView* v = tab_view(w.window, 0);
            ostrel_test::set_hundredth_scale(v, false);
            document_fixture doc(v, v->scene);
            const two_resistors s = add_two_resistors(doc);
            const live_counts document_only = live_now();
            int drops = 0;
            for (const QString& step : steps.split(QLatin1Char(' '))) {
                if (step == QLatin1String("copy") || step == QLatin1String("cut") ||
                    step == QLatin1String("duplicate")) {
                    select_stale(w.window, v, {s.wire}, {s.r1});
                    (step == QLatin1String("copy")  ? w->action_copy
                     : step == QLatin1String("cut") ? w->action_cut
                                                    : w->action_duplicate)
                        ->trigger();
                } else if (step == QLatin1String("paste")) {
                    w->change_selection();
                    put_cursor(v, 0, 50000);
                    w->action_paste->trigger();
                } else if (step == QLatin1String("esc")) {
                    const int objects = v->scene->object_count();
                    const int undo_steps = v->undo_stack.count();
                    const int copies = clipboard.objects.size();
                    w->action_escape->trigger();
                    QCOMPARE(v->scene->object_count(), objects);
                    QCOMPARE(v->undo_stack.count(), undo_steps);
                    QCOMPARE(clipboard.objects.size(), copies);
                    QCOMPARE(int(v->tool_mode), int(TOOL_SELECT));
                } else if (step == QLatin1String("drop")) {
                    drop_at(v, 100000, 100000);
                    ++drops;
                } else if (step == QLatin1String("undo")) {
                    w->edit_undo();
                } else if (step == QLatin1String("wire")) {
                    w->action_wire->trigger();
                } else if (step == QLatin1String("tab")) {
                    w->document_tabs->setCurrentIndex(1);
                }
                QVERIFY(!w->operation_in_progress || v->tool_mode == TOOL_ADD);
                CHECK_DOCUMENT(v);
            }
            QVERIFY(!w->operation_in_progress);
            QVERIFY(paste_buffer.nodes.isEmpty() && paste_buffer.objects.isEmpty() &&
                    paste_buffer.components.isEmpty());
            // Nothing but the document and the clipboard's own copies is alive.
            clipboard_empty();
            if (drops == 0 && !steps.contains(QLatin1String("cut"))) QCOMPARE(live_now(), document_only);
        }
        QCOMPARE(live_now(), before);
    }

    // In a symbol or footprint file the part's ident and value can't be copied or
    // duplicated; the warning leaves everything as it was.
    void the_ident_and_value_of_a_library_part_are_not_copied()
    {
        test_window w;
        ostrel_test::open_footprint_file(w.window);
        myGraphicsView* v = active_view;
        document_fixture doc(v, v->scene);
        object_data* ident = doc.object(OBJ_IDENT, LAYER_SILK_TOP);
        ident->text = QStringLiteral("Ident");
        bound_all(v);
        select_stale(w.window, v, {ident}, {});
        message_recorder messages;
        w->edit_copy();
        w->edit_duplicate();
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.messages.at(0).title, QStringLiteral("Error"));
        QCOMPARE(messages.messages.at(0).text, QStringLiteral("Can't copy Ident or Value"));
        QCOMPARE(messages.messages.at(1).text, QStringLiteral("Can't duplicate Ident or Value"));
        QVERIFY(clipboard.objects.isEmpty());
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(v->selected_objects, QList<object_data*>{ident});
    }
};

OSTREL_TEST_MAIN(test_clipboard)
#include "test_clipboard.moc"
