// Update Netlist on the example project through the real window, reader, commands and
// report: a board emptied and brought back from its schematic, a value carried over, a
// deleted symbol's footprint removed, footprint links that name no footprint, a
// footprint file that holds no footprint, the update undone in one step, placement
// above the content, and Report NC.
#include "support/cpu_clock.h"
#include "support/deadline.h"
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/win_report.h"
#include "editor/commands/add_delete.h"
#include "editor/view.h"
#include "files/container.h"
#include "model/component.h"
#include "model/netlist.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QTabWidget>

#include <algorithm>

using namespace ostrel_test;

namespace {

// Builds names such as R3.2 for pad 2 of R3. A pad without an owner gets a question mark for its
// ident, so a stray free pad shows up in a group as a name that the expected nets do not contain.
QString pad_name(const object_data* pad)
{
    return (pad->owner ? pad->owner->name : QStringLiteral("?")) + QLatin1Char('.') +
           QString::number(pad->number);
}

// Pad names grouped by the nets of their nodes, each group sorted, the groups sorted.
QList<QStringList> pad_net_groups()
{
    // The net ids serve only as keys for the grouping and are dropped afterwards, so the result
    // does not depend on how the update numbered its nets. A pad without a node is left out, which
    // makes its group too short and fails the comparison.
    QMap<qint32, QStringList> by;
    for (const object_data* o : board_view->scene->objects())
        if (o->type == OBJ_PAD && o->node1) by[o->node1->net_id].append(pad_name(o));
    QList<QStringList> groups;
    for (QStringList g : by) {
        g.sort();
        groups.append(g);
    }
    // The inner lists have to be sorted first: lists of strings compare element by element, so the
    // order of the groups depends on the order within each of them.
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Counts pads with or without a node, unlike pad_net_groups(), which sees only those with one. The
// comparison adds 1 for a pad and 0 for anything else.
int board_pads()
{
    int n = 0;
    for (const object_data* o : board_view->scene->objects()) n += o->type == OBJ_PAD;
    return n;
}

// Brings a hand-written table into the same order that pad_net_groups() produces, so that the two
// can be compared directly while the table stays in a readable order.
QList<QStringList> sorted_groups(QList<QStringList> groups)
{
    for (QStringList& g : groups) g.sort();
    std::sort(groups.begin(), groups.end());
    return groups;
}

// The nets expected on the finished board: six groups with 4 + 6 + 3 + 3 + 2 + 2 = 20 pads from
// seven parts. With every pad on a node and no track, that gives 20 - 6 = 14 ratsnest lines.
const QList<QStringList> example_nets = sorted_groups({
    {"J1.1", "C1.1", "R1.1", "U1.8"},
    {"J1.2", "C1.2", "R2.2", "U1.4", "U1.5", "D1.2"},
    {"R1.2", "R2.1", "U1.3"},
    {"U1.1", "U1.2", "R3.1"},
    {"R3.2", "D1.1"},
    {"U1.6", "U1.7"},
});

// Returns the first match in list order, or null when there is none. When several components share
// an ident, the later ones are not reached.
myComponent* component_named(myGraphicsView* view, const QString& ident)
{
    for (myComponent* c : view->components)
        if (c->name == ident) return c;
    return nullptr;
}

// The part of that ident on whichever sheet holds it.
myComponent* part_named(const QString& ident)
{
    for (myGraphicsView* sheet : schematic_views)
        if (myComponent* c = component_named(sheet, ident)) return c;
    return nullptr;
}

// Repeated names stay in the list, so comparing two of these lists also catches a footprint that
// was added twice.
QStringList idents(const myGraphicsView* view)
{
    QStringList list;
    for (const myComponent* c : view->components) list.append(c->name);
    list.sort();
    return list;
}

// The example project in a window of its own, made anew by each test. open() has to succeed before
// the other methods are called, since they work with the views that it loads.
struct example
{
    test_window w;

    bool open()
    {
        // Set before the update needs it: footprint links are taken relative to this directory.
        // The recorder has to exist before open_file() so that a message shown during loading is
        // counted and makes open() fail.
        pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
        message_recorder messages;
        return w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))) &&
               messages.count() == 0 && board_view;
    }
    void make_current(myGraphicsView* view)
    {
        // A view that has no tab leaves the loop without effect. The globals are set outright at
        // the end because the callers pass active_view on to selection and bounds updates and rely
        // on it being this view.
        for (int i = 0; i < w->document_tabs->count(); ++i)
            if (w->document_tabs->widget(i) == view) w->change_document(i);
        w->document_tabs->setCurrentWidget(view);
        active_view = view;
        active_scene = view->scene;
    }
    // Runs the update on the board and gives the report's lines, each "W text" or "E
    // text" for findings, the plain text for the summary.
    QStringList update(const QString& picture = QString())
    {
        make_current(board_view);
        QStringList lines;
        dialog_answers answers;
        // The answer is queued before the update starts, because the report dialog is up while
        // documents_update_netlist() runs; the lambda fills lines through its reference during
        // that call. A dialog other than the report adds no lines.
        answers.then([&](QDialog& d) {
            win_report* report = qobject_cast<win_report*>(&d);
            if (!report) return;
            for (int i = 0; i < report->message_list->count(); ++i)
                lines.append(report->message_list->item(i)->text());
            // The two labels go last, after the list entries. A test can therefore read the first
            // finding at index 0, and the last two lines are the counts of pads, vias and nets and
            // the ratsnest counts.
            lines.append(report->totals_label->text());
            lines.append(report->ratsnest_label->text());
            // The picture has to be taken before accept() closes the dialog.
            if (!picture.isEmpty()) d.grab().save(artifact_path(picture));
            d.accept();
        });
        w->documents_update_netlist();
        return lines;
    }
    // The caches settled as the next paint and update settle them, for comparing dumps.
    QString settled_dump()
    {
        // Both sides of a comparison have to come from this method, as it rebuilds links, nets,
        // ratsnest and ground planes before dumping. It also leaves the board as the current
        // document, even if the caller was working on a sheet.
        make_current(board_view);
        w->link_components();
        w->rebuild_board_nets();
        w->rebuild_ratsnest();
        w->fill_ground_planes();
        dump_options o;
        // Deleting, updating and undoing may change what is selected; with the selection left out,
        // that does not count as a difference between two boards.
        o.selection = false;
        return document_dump(board_view, o);
    }
    // Deletes the components of the view through the undo stack, as Delete does.
    void delete_components(myGraphicsView* view, const QList<myComponent*>& parts, bool free_objects)
    {
        make_current(view);
        // delete_selection is given no list and works from the selection, so anything still
        // selected from before would be deleted along with the parts.
        view->view_deselect_all();
        // The list passed in may be the view's own component list, as in the test of the emptied
        // board. It is read to the end here, before the push takes components out of the view.
        for (myComponent* c : parts) c->set_selected(1, active_view);
        // Objects without an owner, such as tracks, belong to no component and would stay behind.
        // Emptying a board needs them selected as well.
        if (free_objects)
            for (object_data* o : view->scene->objects())
                if (!o->owner) o->set_selected(1, active_view);
        // Has to follow the last change to the selection, since it gathers the nodes from what is
        // selected at this moment.
        view->view_collect_selected_nodes();
        view->undo_stack.push(new delete_selection);
    }
};

} // namespace

class test_netlist_update : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test function and before every row of a data-driven one. The program
        // state and the ratsnest are global, so without this the results of one test would carry
        // over into the next.
        reset_program_state();
        ratsnest.clear();
    }

    void an_emptied_board_gets_every_footprint_back_with_its_nets()
    {
        example e;
        QVERIFY(e.open());
        const QStringList before = idents(board_view);
        e.delete_components(board_view, board_view->components, true);
        QCOMPARE(board_view->scene->object_count(), 0);

        e.w->resize(1000, 760);
        e.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.w.window));
        const QStringList report = e.update(QStringLiteral("netlist_update_report.png"));
        QCOMPARE(idents(board_view), before);
        QCOMPARE(pad_net_groups(), example_nets);
        CHECK_DOCUMENT(board_view);
        CHECK_PROJECT();
        // Every part in sheet order, then the summary.
        QStringList added;
        // The names on the sheets can repeat when one part is drawn as several symbols, while the
        // report names each part once; hence the check for an entry that is already listed. Each
        // Added line also counts as a warning, so seven parts give 7 Warning(s).
        for (myGraphicsView* sheet : schematic_views)
            for (const myComponent* c : sheet->components)
                if (!added.contains(QStringLiteral("Added %1.").arg(c->name)))
                    added.append(QStringLiteral("Added %1.").arg(c->name));
        QCOMPARE(report.mid(0, added.size()), added);
        QCOMPARE(report.mid(added.size()),
                 QStringList(
                     {QStringLiteral("-------------------------"),
                      QStringLiteral("%1 Warning(s), 0 Error(s)").arg(added.size()),
                      QStringLiteral("%1 Pad(s), 0 Via(s), 6 Net(s)").arg(board_pads()),
                      QStringLiteral("%1 Active Ratsnest(s), 0 Wired Ratsnest(s)").arg(ratsnest.size())}));
        // Nothing is routed: each net of k pads needs k - 1 lines.
        QCOMPARE(ratsnest.size(), board_pads() - example_nets.size());

        // In rows from the grid point nearest the origin, tallest first, 50 thou apart.
        QList<QRect> bounds;
        for (const myComponent* c : board_view->components) bounds.append(c->bounding_rect());
        // Sorted by left edge, so neighbours in this list are neighbours on the board, whatever
        // order the components are stored in.
        std::sort(bounds.begin(), bounds.end(),
                  [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        // Snapping to the grid can shift a part by up to half a step from its computed place; the
        // extra 1 covers rounding.
        const int half_grid = int(board_view->view_grid_step()) / 2 + 1;
        for (int i = 0; i < bounds.size(); ++i) {
            // The y axis points down, so a bottom edge near 0 means the part stands on the
            // origin's line and extends upwards. Checking this for every part also shows that they
            // all fit into a single row.
            QVERIFY2(qAbs(bounds.at(i).bottom()) <= half_grid,
                     qPrintable(QString::number(bounds.at(i).bottom())));
            if (i == 0) continue;
            QVERIFY(bounds.at(i).height() <= bounds.at(i - 1).height());
            // 50 thou are 5000 units. Both neighbours can be off by half a grid step, so twice
            // that is allowed: with a step of 2500, half_grid is 1251 and the gap has to be at
            // least 2498.
            QVERIFY(bounds.at(i).left() - bounds.at(i - 1).right() >= 5000 - 2 * half_grid);
        }
        QVERIFY(!board_view->ground_plane_sketch_mode);

        board_view->viewport()->update();
        QTest::qWait(50);
        QVERIFY(board_view->grab().save(artifact_path(QStringLiteral("netlist_update_board.png"))));

        // A second update finds nothing to do.
        const QString settled = e.settled_dump();
        QCOMPARE(e.update().mid(0, 3), QStringList({QStringLiteral("Netlist updated successfully"),
                                                    QStringLiteral("-------------------------"),
                                                    QStringLiteral("0 Warning(s), 0 Error(s)")}));
        QCOMPARE(dump_difference(settled, e.settled_dump()), QString());

        // One undo step per update empties the board again.
        undo_step(board_view);
        // The second update changed nothing but still pushed a step of its own. This first undo
        // therefore leaves the footprints in place, and only the next one takes them out.
        QCOMPARE(board_view->components.size(), before.size());
        undo_step(board_view);
        QCOMPARE(board_view->components.size(), 0);
        QCOMPARE(board_view->scene->object_count(), 0);
        CHECK_PROJECT();
    }

    void a_value_changed_on_the_sheet_changes_only_that_footprint()
    {
        example e;
        QVERIFY(e.open());
        // This first update brings the board into line with the schematic, so that the changed
        // value is the only thing left for the second one to find.
        e.update();
        const QString before = e.settled_dump();
        myComponent* part = part_named(QStringLiteral("R3"));
        QVERIFY(part);
        const QString old_value = part->value;
        part->value = QStringLiteral("2k2");
        const QStringList report = e.update();
        // Carrying a value over is no finding: the report reads the same as for an update with
        // nothing to do.
        QCOMPARE(report.first(), QStringLiteral("Netlist updated successfully"));
        myComponent* footprint = component_named(board_view, QStringLiteral("R3"));
        QCOMPARE(footprint->value, QStringLiteral("2k2"));
        // With that one value put back, the board is what it was.
        footprint->value = old_value;
        part->value = old_value;
        // The values were assigned directly, so the bounds still belong to the longer or shorter
        // text of before and have to be recomputed before the dumps are compared.
        for (object_data* o : footprint->objects) o->update_bounds(active_view, file_type);
        QCOMPARE(dump_difference(before, e.settled_dump()), QString());
    }

    void a_deleted_symbol_loses_its_footprint_and_one_undo_restores_the_board()
    {
        example e;
        QVERIFY(e.open());
        e.update();
        const QString before = e.settled_dump();
        const int objects_before = board_view->scene->object_count();
        myGraphicsView* sheet = nullptr;
        myComponent* part = nullptr;
        // The sheet is needed along with the part, which part_named() does not return. Once the
        // part is found, the test of part ends the search and keeps the sheet that goes with it.
        for (myGraphicsView* s : schematic_views)
            if (!part && (part = component_named(s, QStringLiteral("R3")))) sheet = s;
        QVERIFY(part);
        e.delete_components(sheet, {part}, false);

        const QStringList report = e.update();
        QCOMPARE(report.first(), QStringLiteral("Removed R3."));
        QVERIFY(!component_named(board_view, QStringLiteral("R3")));
        // Its pads went, and the tracks that led to them.
        QVERIFY(board_view->scene->object_count() < objects_before - 4);
        CHECK_DOCUMENT(board_view);
        CHECK_PROJECT();

        undo_step(board_view);
        CHECK_DOCUMENT(board_view);
        CHECK_PROJECT();
        // The board and the sheet have separate undo stacks. After the board's undo R3 is back as
        // a footprint while its symbol is still deleted; undoing the sheet as well restores the
        // state that was dumped.
        undo_step(sheet);
        QCOMPARE(dump_difference(before, e.settled_dump()), QString());
    }

    // What the node-edit and component-edit tools hovered last on the board must not
    // outlive the footprint that the update takes out.
    void a_removed_footprint_takes_the_boards_edit_targets_along()
    {
        example e;
        QVERIFY(e.open());
        myGraphicsView* sheet = nullptr;
        myComponent* part = nullptr;
        for (myGraphicsView* s : schematic_views)
            if (!part && (part = component_named(s, QStringLiteral("R3")))) sheet = s;
        QVERIFY(part);
        e.delete_components(sheet, {part}, false);
        e.make_current(board_view);
        myComponent* footprint = component_named(board_view, QStringLiteral("R3"));
        QVERIFY(footprint);
        // The footprint is still on the board here, as only the symbol was deleted. The last pad
        // in the list becomes the target, and its node the other one.
        for (object_data* o : footprint->objects)
            if (o->type == OBJ_PAD) board_view->edit_pad = o;
        QVERIFY(board_view->edit_pad);
        board_view->edit_node = board_view->edit_pad->node1;

        dialog_answers answers;
        answers.then_accept();
        // Triggered through the action and not through update(), so that no further make_current()
        // comes between setting the edit targets and the update.
        e.w->action_update_netlist->trigger();
        QCOMPARE(answers.titles.size(), 1);
        QVERIFY(!component_named(board_view, QStringLiteral("R3")));
        CHECK_DOCUMENT(board_view);
    }

    void footprint_links_that_name_no_footprint_are_reported()
    {
        example e;
        QVERIFY(e.open());
        e.update();
        const int tabs = e.w->document_tabs->count();
        const int views = graphic_views.size();
        myComponent* r1 = part_named(QStringLiteral("R1"));
        myComponent* r2 = part_named(QStringLiteral("R2"));
        QVERIFY(r1 && r2);
        r1->footprintlink = QStringLiteral("missing.pff");
        // From Library/PCB two levels up and into Projects: the link leads to the very project
        // that is open, a file that exists but has the wrong type. R1's link names a file that
        // does not exist.
        r2->footprintlink = QStringLiteral("../../Projects/Reference_Indicator.osp");
        message_recorder messages;
        const QStringList report = e.update();
        QCOMPARE(report.mid(0, 3), QStringList({QStringLiteral("Removed R1."), QStringLiteral("Removed R2."),
                                                QStringLiteral("Footprint of component R1 not found.")}));
        // The project is no footprint: the reader said so, and nothing of it was opened.
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().text.contains(QStringLiteral("Unexpected")),
                 qPrintable(messages.last().text));
        QCOMPARE(e.w->document_tabs->count(), tabs);
        QCOMPARE(graphic_views.size(), views);
        QVERIFY(!component_named(board_view, QStringLiteral("R1")));
        QVERIFY(!component_named(board_view, QStringLiteral("R2")));
        QCOMPARE(board_view->components.size(), 5);
        CHECK_DOCUMENT(board_view);
        CHECK_PROJECT();
        QCOMPARE(active_view, board_view);
    }

    // A footprint file that reads without error but holds no footprint (no component in
    // it) fits no part: it is reported as a footprint whose pads do not fit, the part
    // stays without footprint, and the update goes on with the other parts.
    void a_footprint_file_without_a_component_is_reported_and_skipped()
    {
        example e;
        QVERIFY(e.open());
        e.update();
        const QString before = e.settled_dump();
        const int footprints = board_view->components.size();
        const QString empty = work_directory() + QStringLiteral("/empty.pff");
        {
            // The inner block closes the file, so its content is written out before the update
            // reads it.
            QFile f(empty);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(container_pack("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE ostrelpcbsymbol>\n"
                                   "<ostrelpcbsymbol version=\"1.4.6\">\n"
                                   "</ostrelpcbsymbol>\n"));
        }
        myComponent* r1 = part_named(QStringLiteral("R1"));
        myComponent* c1 = part_named(QStringLiteral("C1"));
        QVERIFY(r1 && c1);
        r1->footprintlink = QDir(pcb_library_dir).relativeFilePath(empty);
        // C1 gets a usable footprint in the same update, which shows that the failure of R1 does
        // not stop the remaining parts.
        c1->footprintlink = QStringLiteral("HDR-1x2.pff");

        message_recorder messages;
        const QStringList report = e.update();
        QCOMPARE(messages.count(), 0);
        QVERIFY(report.contains(QStringLiteral("Removed R1.")));
        QVERIFY(report.contains(QStringLiteral("Removed C1.")));
        QVERIFY(report.contains(QStringLiteral("Component R1 has a wrong footprint: pad numbers incompatible.")));
        QVERIFY(report.contains(QStringLiteral("Added C1.")));
        QVERIFY(!report.contains(QStringLiteral("Added R1.")));
        // The warnings are Removed R1, Removed C1 and Added C1; the error is the wrong footprint
        // of R1.
        QVERIFY(report.contains(QStringLiteral("3 Warning(s), 1 Error(s)")));
        QVERIFY(!component_named(board_view, QStringLiteral("R1")));
        QVERIFY(component_named(board_view, QStringLiteral("C1")));
        QCOMPARE(board_view->components.size(), footprints - 1);
        QVERIFY(!r1->link);
        CHECK_DOCUMENT(board_view);
        CHECK_PROJECT();
        QCOMPARE(active_view, board_view);
        // Reading a footprint file during the update must not leave its type behind in the global,
        // as the open document is still a project.
        QCOMPARE(file_type, quint8(FILE_PROJECT));

        // The whole update is one step: its undo brings R1's and C1's old footprints back.
        undo_step(board_view);
        CHECK_DOCUMENT(board_view);
        // The links were assigned to the symbols directly, outside any undo stack, so the undo
        // does not reset them. The restored footprints still carry the old links, which are copied
        // back from there.
        r1->footprintlink = component_named(board_view, QStringLiteral("R1"))->footprintlink;
        c1->footprintlink = component_named(board_view, QStringLiteral("C1"))->footprintlink;
        QCOMPARE(dump_difference(before, e.settled_dump()), QString());
    }

    void a_new_footprint_goes_above_the_content()
    {
        example e;
        QVERIFY(e.open());
        e.update();
        QRect content;
        // Measured before the update, with C1's old footprint still in place, so the new one has
        // to clear that area too.
        for (const object_data* o : board_view->scene->objects())
            content = content.united(o->display_rect(move_offset));
        myComponent* part = part_named(QStringLiteral("C1"));
        QVERIFY(part);
        part->footprintlink = QStringLiteral("HDR-1x2.pff");
        const QStringList report = e.update();
        QCOMPARE(report.mid(0, 2), QStringList({QStringLiteral("Removed C1."), QStringLiteral("Added C1.")}));
        const QRect placed = component_named(board_view, QStringLiteral("C1"))->bounding_rect();
        QVERIFY2(placed.bottom() < content.top(),
                 qPrintable(QStringLiteral("%1 %2").arg(placed.bottom()).arg(content.top())));
        // The new part lines up with the left edge of the content, give or take one grid step for
        // snapping and 1 for rounding.
        QVERIFY(qAbs(placed.left() - content.left()) <= int(board_view->view_grid_step()) + 1);
        QVERIFY(!report.contains(QStringLiteral("DRC error. Removed 1 object(s).")));
    }

    void a_track_that_joins_two_nets_is_removed_and_undo_brings_it_back()
    {
        example e;
        QVERIFY(e.open());
        e.update();
        object_data* a = nullptr;
        object_data* b = nullptr;
        for (object_data* o : board_view->scene->objects()) {
            if (o->type != OBJ_PAD) continue;
            // R3.2 shares a net with D1.1, and R1.1 with J1.1, C1.1 and U1.8, so a track between
            // these two pads connects nets that have to stay apart.
            if (pad_name(o) == QStringLiteral("R3.2")) a = o;
            if (pad_name(o) == QStringLiteral("R1.1")) b = o;
        }
        QVERIFY(a && b);
        e.make_current(board_view);
        object_data* track =
            document_fixture(board_view, board_view->scene).wire(a->node1, b->node1, a->layerfrom, 2000);
        track->update_bounds(active_view, file_type);
        // Counted with the track in place: n objects become n - 1 after the update, and the undo
        // gives n again, the track between the nets included.
        const int objects = board_view->scene->object_count();
        const QStringList report = e.update();
        QCOMPARE(report.first(), QStringLiteral("DRC error. Removed 1 object(s)."));
        QCOMPARE(board_view->scene->object_count(), objects - 1);
        CHECK_DOCUMENT(board_view);
        undo_step(board_view);
        QCOMPARE(board_view->scene->object_count(), objects);
        CHECK_DOCUMENT(board_view);
    }

    void report_nc_lists_the_open_pins_of_the_sheet()
    {
        example e;
        QVERIFY(e.open());
        myGraphicsView* sheet = schematic_views.first();
        e.make_current(sheet);
        message_recorder messages;
        // Every pin of the sheet is wired; the other gate's pins that the unused gate
        // carries are that gate's to report.
        e.w->documents_report();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().title, QStringLiteral("Report NC"));
        QCOMPARE(messages.last().icon, QMessageBox::Warning);
        QCOMPARE(messages.last().text, sheet->name + QStringLiteral("\n\nAll pins connected."));

        // Pin 1 of J1 and pin 2 of C1 cut loose from their wires.
        myComponent* j1 = component_named(sheet, QStringLiteral("J1"));
        myComponent* c1 = component_named(sheet, QStringLiteral("C1"));
        QVERIFY(j1 && c1);
        sheet->view_deselect_all();
        // Only the wires at the two nodes are selected, so the pins stay on the sheet with nothing
        // attached.
        for (node_data* n : {j1->find_pin(1)->node1, c1->find_pin(2)->node1})
            for (object_data* w : n->wires) w->set_selected(1, active_view);
        sheet->view_collect_selected_nodes();
        sheet->undo_stack.push(new delete_selection);
        messages.clear();
        e.w->documents_report();
        // The parts are listed by ident and not in the order they were cut: C1 comes before J1.
        QCOMPARE(messages.last().text,
                 sheet->name + QStringLiteral("\n\nNot connected pins:\nC1 (2)\nJ1 (1)\n"));
        CHECK_DOCUMENT(sheet);
    }

    // Pin numbers read from a file may be any 32-bit number: the report walks the pins
    // there are, and a number near either end of the range answers at once, in
    // ascending order.
    void report_nc_answers_at_once_for_pin_numbers_near_the_top_data()
    {
        QTest::addColumn<int>("open_pin");  // J1's first pin, its wires cut
        QTest::addColumn<int>("wired_pin"); // J1's second pin
        QTest::addColumn<QString>("ungated");
        QTest::addColumn<QString>("line");
        QTest::newRow("open pin 1, as stored") << 1 << 2 << QString() << "J1 (1)";
        QTest::newRow("open pin 2147483647") << 2147483647 << 2 << QString() << "J1 (2147483647)";
        QTest::newRow("open pin 2147483646, wired 2147483647")
            << 2147483646 << 2147483647 << QString() << "J1 (2147483646)";
        // An ungated entry is a pin number and a net name. Nothing else is on SPARE, so that pin
        // counts as open and is listed before the higher one; an entry on GND shares its net with
        // other pins and is not listed.
        QTest::newRow("open pin 2147483647, ungated 2147483646 alone on its net")
            << 2147483647 << 5 << "2147483646;SPARE"
            << "J1 (2147483646,2147483647)";
        QTest::newRow("ungated 2147483647 on the ground net, open pin 3") << 3 << 1 << "2147483647;GND"
                                                                          << "J1 (3)";
        // Negative numbers, which a file keeps, are listed like any other, ascending.
        QTest::newRow("open pin -1") << -1 << 2 << QString() << "J1 (-1)";
        QTest::newRow("open pin 0") << 0 << 2 << QString() << "J1 (0)";
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest value
        // cannot be written as a negated literal of that type.
        QTest::newRow("open pin -2147483648, wired -2147483647")
            << int(-2147483647 - 1) << -2147483647 << QString() << "J1 (-2147483648)";
        QTest::newRow("open pin -5, ungated -7 alone on its net")
            << -5 << 2 << "-7;SPARE"
            << "J1 (-7,-5)";
    }
    void report_nc_answers_at_once_for_pin_numbers_near_the_top()
    {
        QFETCH(int, open_pin);
        QFETCH(int, wired_pin);
        QFETCH(QString, ungated);
        QFETCH(QString, line);
        example e;
        QVERIFY(e.open());
        myGraphicsView* sheet = schematic_views.first();
        e.make_current(sheet);
        myComponent* j1 = component_named(sheet, QStringLiteral("J1"));
        QVERIFY(j1);
        // Both pins are looked up under their stored numbers 1 and 2. The renumbering has to wait
        // until the wires are cut, as find_pin() goes by the number.
        object_data* first = j1->find_pin(1);
        object_data* second = j1->find_pin(2);
        QVERIFY(first && second);
        sheet->view_deselect_all();
        for (object_data* w : first->node1->wires) w->set_selected(1, active_view);
        sheet->view_collect_selected_nodes();
        sheet->undo_stack.push(new delete_selection);
        first->number = open_pin;
        second->number = wired_pin;
        j1->ungatedpins = ungated;

        message_recorder messages;
        // Measures processor time of this thread and not time on the wall, so a busy machine does
        // not push the result over the limit.
        const thread_cpu_clock clock;
        {
            // A walk over every number up to the highest would take minutes: end the
            // process instead of waiting on it.
            const test_deadline limit(60);
            e.w->documents_report();
        }
        QVERIFY2(clock.elapsed_ms() < 1000, qPrintable(QString::number(clock.elapsed_ms())));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text,
                 sheet->name + QStringLiteral("\n\nNot connected pins:\n") + line + QLatin1Char('\n'));
        CHECK_DOCUMENT(sheet);
    }
};

// The test class is defined in a source file and not in a header, so the code generated for its
// Q_OBJECT has to be included here, after the class.
OSTREL_TEST_MAIN(test_netlist_update)
#include "test_netlist_update.moc"
