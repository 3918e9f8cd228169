// The whole program as a user works with it, through the window only: the tool buttons,
// the menu entries, real mouse events on the document views and the dialogs answered in
// place. A new project gets a resistor, an LED and a two-pin connector from the starter
// library, wired into a loop with a ground symbol; Update Netlist brings them onto the
// board, where they are dragged into place and every connection is routed; a board
// outline and a ground plane are drawn, the plane is filled, the insulation check finds
// nothing; Gerber, drill, bill-of-materials and PDF files are written and read back with
// independent readers (gerbv, poppler); the project is saved, closed and opened again
// as it was. After every step the documents hold together.
//
// The same flow is then interrupted at each of its steps by a save or an output into a
// folder that refuses it: the message comes, the failure is reported, nothing is lost,
// and the flow goes on to end exactly as the uninterrupted one.
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/gerbv_reader.h"
#include "support/message_recorder.h"
#include "support/mouse_events.h"
#include "support/pdf_pages.h"
#include "support/refusing_folder.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/layout_length.h"
#include "dialogs/output_options.h"
#include "dialogs/win_add_component.h"
#include "dialogs/win_bill_of_materials.h"
#include "dialogs/win_drc.h"
#include "dialogs/win_drill.h"
#include "dialogs/win_gerber.h"
#include "dialogs/win_object_prop.h"
#include "dialogs/win_print.h"
#include "dialogs/win_report.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/clearance.h"
#include "model/component.h"
#include "model/netlist.h"
#include "model/ratsnest.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace ostrel_test;

namespace {

// The steps of the flow, in order; a failure row of the second test interrupts the flow
// after one of them.
enum step_id {
    NEW_PROJECT,
    PARTS_PLACED,
    WIRED,
    NETLIST_UPDATED,
    FOOTPRINTS_PLACED,
    ROUTED,
    OUTLINE_DRAWN,
    PLANE_DRAWN,
    PLANE_FILLED,
    INSULATION_CHECKED,
    GERBER_WRITTEN,
    DRILL_WRITTEN,
    BOM_WRITTEN,
    PDF_WRITTEN,
    SAVED,
    REOPENED,
    step_count
};
const char* const step_names[step_count] = {
    "new_project",
    "parts_placed",
    "wired",
    "netlist_updated",
    "footprints_placed",
    "routed",
    "outline",
    "ground_plane",
    "plane_filled",
    "insulation_check",
    "gerber",
    "drill",
    "bom",
    "pdf",
    "saved",
    "reopened",
};

// Texts as the user reads them: without the accelerator marks.
QString plain(const QString& text)
{
    QString t = text;
    return t.remove(QLatin1Char('&'));
}

// Whether an entry's text is the name, or the name followed by what it acts on ("Undo
// Insert Wire").
bool names(const QString& entry, const QString& name)
{
    return entry == name || entry.startsWith(name + QLatin1Char(' '));
}

// The documents as a file keeps them, and the fill of every ground plane, which the
// dump leaves out with what is computed afresh.
QStringList project_dumps()
{
    QStringList out;
    for (const myGraphicsView* v : graphic_views) {
        QString dump = document_dump(v, as_saved());
        for (const object_data* o : v->scene->objects())
            if (o->type == OBJ_GROUNDPLANE) {
                QStringList points;
                for (const QPoint& p : o->lines) points << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
                dump += QStringLiteral("\nfill ") + points.join(QLatin1Char(' '));
            }
        out << dump;
    }
    return out;
}

QString dumps_difference(const QStringList& expected, const QStringList& actual)
{
    if (expected.size() != actual.size())
        return QStringLiteral("%1 documents, expected %2").arg(actual.size()).arg(expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QString d = dump_difference(expected.at(i), actual.at(i));
        if (!d.isEmpty()) return QStringLiteral("document %1: ").arg(i) + d;
    }
    return QString();
}

QStringList folder_entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// What a Gerber or drill file draws, as gerbv reads it: each operation with the shape of
// its aperture and its place, sorted; empty when gerbv cannot read it.
QStringList plotted(const QString& path)
{
    const gerbv_image image = gerbv_read(path);
    if (!image.ok) return {};
    QStringList out;
    for (const gerbv_operation& op : image.operations)
        out << QStringLiteral("%1 %2 %3,%4")
                   .arg(image.apertures.value(op.aperture))
                   .arg(op.op)
                   .arg(op.x)
                   .arg(op.y);
    std::sort(out.begin(), out.end());
    return out;
}

myComponent* component_named(const myGraphicsView* v, const QString& ident)
{
    for (myComponent* c : v->components)
        if (c->name == ident) return c;
    return nullptr;
}

// The node of the component's pin or pad with the number.
node_data* terminal_node(const myComponent* c, int number)
{
    if (!c) return nullptr;
    for (const object_data* o : c->objects)
        if ((o->type == OBJ_PIN || o->type == OBJ_PAD) && o->number == number) return o->node1;
    return nullptr;
}

QPoint terminal_point(const myComponent* c, int number)
{
    const node_data* n = terminal_node(c, number);
    return n ? n->point : QPoint(INT_MIN, INT_MIN);
}

// What the flow leaves at its end, to compare the interrupted flows with.
struct flow_result
{
    QStringList dumps;                 // the reopened project
    QByteArray saved_xml;              // the saved project file's XML
    QMap<QString, QByteArray> outputs; // Gerber, drill and BOM files by name
    QList<QSizeF> pdf_pages;           // the PDF's page sizes
};

// The user at work in one window. Every step leaves the documents sound; a failed check
// ends the test through QTest, and the caller stops at the next step.
class user_at_work
{
public:
    user_at_work(win_main* window, const QString& folder, bool reference)
        : w(window), out(folder), reference_run(reference)
    {
    }

    win_main* w;
    QString out; // where the files go
    // The uninterrupted run takes the pictures and writes the outputs once more from the
    // project opened again; the interrupted runs are compared with its files.
    bool reference_run;
    message_recorder messages;
    dialog_answers dialogs;
    file_dialog_answers files;

    myGraphicsView* sheet = nullptr;
    myGraphicsView* board = nullptr;

    // --- what the user does with the window ---

    // The action's button on a tool bar of the window, clicked.
    void click_tool(const QString& text)
    {
        QToolButton* found = nullptr;
        for (QToolBar* bar : w->findChildren<QToolBar*>())
            for (QToolButton* b : bar->findChildren<QToolButton*>())
                if (b->defaultAction() && plain(b->defaultAction()->text()) == text && b->isVisible())
                    found = b;
        if (!found) {
            QStringList seen;
            for (QToolBar* bar : w->findChildren<QToolBar*>())
                for (QToolButton* b : bar->findChildren<QToolButton*>())
                    if (b->defaultAction())
                        seen << QStringLiteral("%1 %2").arg(b->defaultAction()->text()).arg(b->isVisible());
            qWarning("window %dx%d: %s", w->width(), w->height(), qPrintable(seen.join(", ")));
        }
        QVERIFY2(found, qPrintable(QStringLiteral("no tool button ") + text));
        QVERIFY2(found->isEnabled(), qPrintable(text + QStringLiteral(" is disabled")));
        QTest::mouseClick(found, Qt::LeftButton);
    }

    // The entry of a menu of the menu bar, chosen as the user chooses it: the menu is
    // prepared as it opens, and only an entry it offers can be chosen.
    void choose(const QString& menu_title, const QStringList& entry_path)
    {
        QMenu* menu = nullptr;
        for (QAction* top : w->menuBar()->actions())
            if (top->menu() && top->isVisible() && plain(top->text()) == menu_title) menu = top->menu();
        QVERIFY2(menu, qPrintable(QStringLiteral("no menu ") + menu_title));
        for (int i = 0; i < entry_path.size(); ++i) {
            emit menu->aboutToShow();
            QAction* entry = nullptr;
            // The entry of that name, else the one that acts on something ("Undo Insert Wire").
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isVisible() && plain(a->text()) == entry_path.at(i)) entry = a;
            for (QAction* a : menu->actions())
                if (!entry && !a->isSeparator() && a->isVisible() &&
                    names(plain(a->text()), entry_path.at(i)))
                    entry = a;
            QVERIFY2(entry,
                     qPrintable(QStringLiteral("no entry %1 in %2").arg(entry_path.at(i), menu_title)));
            QVERIFY2(entry->isEnabled(), qPrintable(entry_path.at(i) + QStringLiteral(" is disabled")));
            if (i + 1 < entry_path.size()) {
                QVERIFY(entry->menu());
                menu = entry->menu();
                continue;
            }
            emit menu->aboutToHide();
            entry->trigger();
        }
    }

    // The tab of the document clicked.
    void click_tab(myGraphicsView* v)
    {
        const int tab = w->document_tabs->indexOf(v);
        QVERIFY(tab >= 0);
        QTabBar* bar = w->document_tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        QCOMPARE(w->document_tabs->currentIndex(), tab);
        QCOMPARE(active_view, v);
    }

    // The layer chosen in the status bar's layer box.
    void choose_layer(const QString& key)
    {
        const int index = w->layer_combo->findText(key);
        QVERIFY2(index >= 0, qPrintable(key));
        w->layer_combo->setCurrentIndex(index);
        QCOMPARE(QString(layer_table[active_view->active_layer].key), key);
    }

    // The mouse moved onto the scene point, then pressed and released there.
    void click_at(myGraphicsView* v, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint pixel = pixel_of(v, at.x(), at.y());
        mouse_move(v, pixel);
        mouse_press(v, pixel, Qt::LeftButton, modifiers);
        mouse_release(v, pixel);
    }

    void right_click_at(myGraphicsView* v, QPoint at)
    {
        const QPoint pixel = pixel_of(v, at.x(), at.y());
        mouse_move(v, pixel);
        mouse_press(v, pixel, Qt::RightButton);
        mouse_release(v, pixel, Qt::RightButton);
    }

    // A left drag from one scene point to another in a few moves.
    void drag(myGraphicsView* v, QPoint from, QPoint to)
    {
        const QPoint a = pixel_of(v, from.x(), from.y());
        const QPoint b = pixel_of(v, to.x(), to.y());
        mouse_move(v, a);
        mouse_press(v, a);
        for (int i = 1; i <= 5; ++i) mouse_move(v, a + (b - a) * i / 5, Qt::LeftButton);
        mouse_release(v, b);
    }

    // --- what every step must leave ---

    void check_documents()
    {
        for (const myGraphicsView* v : graphic_views) {
            const QStringList problems = document_problems(v);
            QVERIFY2(problems.isEmpty(), qPrintable(v->name + QStringLiteral(": ") + problems.join('\n')));
        }
        CHECK_PROJECT();
        QVERIFY(!w->operation_in_progress);
    }

    // The window as it looks now, for people to look at.
    void picture(int step)
    {
        if (!reference_run) return;
        const QString name = QStringLiteral("whole_program_%1_%2.png")
                                 .arg(step, 2, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(step_names[step]));
        QVERIFY(w->grab().save(artifact_path(name)));
    }

    // --- the steps ---

    void new_project()
    {
        click_tool(QStringLiteral("New Project"));
        QCOMPARE(int(file_type), int(FILE_PROJECT));
        QCOMPARE(w->windowTitle(), QStringLiteral("New Project.osp[*] - Ostrel"));
        QCOMPARE(w->document_tabs->count(), 3);
        QCOMPARE(schematic_views.size(), 1);
        QVERIFY(board_view);
        sheet = schematic_views.first();
        board = board_view;
        QCOMPARE(active_view, sheet);
        QCOMPARE(messages.count(), 0);
        // The part of the sheet the user works on fills the view.
        sheet->view_fit_rect(-150000, -70000, 170000, 70000);
    }

    // Insert Component: the library browser answered with the part's device, then the
    // floating part dropped with a click at the point and the placing ended with Esc.
    void place_part(const QString& file, const QString& device, QPoint at)
    {
        dialogs.then([file, device](QDialog& d) {
            auto* browser = qobject_cast<win_add_component*>(&d);
            QVERIFY(browser);
            browser->tree->expandAll();
            // The symbol's row; a symbol of several devices lists them below it, one
            // of a single device names its footprint in its own row.
            QTreeWidgetItem* row = nullptr;
            for (QTreeWidgetItem* r : browser->tree->findItems(file, Qt::MatchExactly | Qt::MatchRecursive))
                if (r->childCount() == 0 || r->child(0)->childCount() == 0) row = r;
            QVERIFY2(row, qPrintable(file));
            for (int i = 0; i < row->childCount(); ++i)
                if (row->child(i)->text(0) == device) row = row->child(i);
            QVERIFY2(row->childCount() == 0, qPrintable(file + QLatin1Char('/') + device));
            QCOMPARE(row->text(1), device);
            browser->tree->setCurrentItem(row);
            QVERIFY(browser->accept_button->isEnabled());
            QTest::mouseClick(browser->accept_button, Qt::LeftButton);
        });
        const int dialogs_before = dialogs.results.size();
        click_tool(QStringLiteral("Insert Component"));
        QCOMPARE(dialogs.results.size(), dialogs_before + 1);
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        QVERIFY(w->operation_in_progress);
        QCOMPARE(int(sheet->tool_mode), int(TOOL_ADD));
        click_at(sheet, at);
        w->action_escape->trigger();
        QVERIFY(!w->operation_in_progress);
    }

    void place_parts()
    {
        place_part(QStringLiteral("Resistor"), QStringLiteral("0805"), QPoint(0, -40000));
        if (QTest::currentTestFailed()) return;
        place_part(QStringLiteral("LED"), QStringLiteral("0805"), QPoint(100000, -40000));
        if (QTest::currentTestFailed()) return;
        place_part(QStringLiteral("Connector_2"), QStringLiteral("HDR-1x2"), QPoint(-100000, 0));
        if (QTest::currentTestFailed()) return;

        // A ground symbol, named in its dialog, for the loop's return and the plane.
        dialogs.then([](QDialog& d) {
            auto* prop = qobject_cast<win_object_prop*>(&d);
            QVERIFY(prop);
            QVERIFY(prop->text_edit);
            prop->text_edit->setText(QStringLiteral("GND"));
            QPushButton* ok = button(d, QStringLiteral("Ok"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        click_tool(QStringLiteral("Insert Power"));
        click_at(sheet, QPoint(-80000, 40000));
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        click_tool(QStringLiteral("Select"));

        QCOMPARE(sheet->components.size(), 3);
        myComponent* r1 = component_named(sheet, QStringLiteral("R1"));
        myComponent* d1 = component_named(sheet, QStringLiteral("D1"));
        myComponent* j1 = component_named(sheet, QStringLiteral("J1"));
        QVERIFY(r1 && d1 && j1);
        QCOMPARE(r1->footprintlink, QStringLiteral("0805.pff"));
        QCOMPARE(d1->footprintlink, QStringLiteral("0805.pff"));
        QCOMPARE(j1->footprintlink, QStringLiteral("HDR-1x2.pff"));
        QCOMPARE(terminal_point(r1, 1), QPoint(-30000, -40000));
        QCOMPARE(terminal_point(r1, 2), QPoint(30000, -40000));
        QCOMPARE(terminal_point(d1, 1), QPoint(70000, -40000));
        QCOMPARE(terminal_point(d1, 2), QPoint(130000, -40000));
        QCOMPARE(terminal_point(j1, 1), QPoint(-80000, -10000));
        QCOMPARE(terminal_point(j1, 2), QPoint(-80000, 10000));
        QCOMPARE(count_kind(sheet, OBJ_POWER), 1);
        QCOMPARE(messages.count(), 0);
    }

    // One wire with the wire tool: a click on each point, the last one a pin or the
    // ground symbol, which ends the wire.
    void wire(const QList<QPoint>& points)
    {
        const int steps = sheet->undo_stack.count();
        for (const QPoint& p : points) click_at(sheet, p);
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(sheet->undo_stack.count(), steps + 1);
        QCOMPARE(sheet->undo_stack.text(steps), QStringLiteral("Insert Wire"));
    }

    void wire_the_loop()
    {
        click_tool(QStringLiteral("Insert Wire"));
        wire({{-80000, -10000}, {-80000, -40000}, {-30000, -40000}}); // J1.1 to R1.1
        if (QTest::currentTestFailed()) return;
        wire({{30000, -40000}, {70000, -40000}}); // R1.2 to D1.A
        if (QTest::currentTestFailed()) return;
        wire({{130000, -40000}, {130000, 40000}, {-80000, 40000}}); // D1.K to GND
        if (QTest::currentTestFailed()) return;
        wire({{-80000, 40000}, {-80000, 10000}}); // GND to J1.2
        if (QTest::currentTestFailed()) return;
        click_tool(QStringLiteral("Select"));
        QCOMPARE(count_kind(sheet, OBJ_WIRE), 6);

        // Three nets of two pins each, the ground symbol on the one of J1.2 and D1.K.
        w->compute_netlist();
        QMap<qint32, QStringList> nets;
        for (const netlist_entry& e : netlist)
            nets[e.net_id] << (e.component ? QStringLiteral("%1.%2").arg(e.component->name).arg(e.number)
                                           : e.name);
        QStringList found;
        for (QStringList members : nets) {
            members.sort();
            found << members.join(QLatin1Char(' '));
        }
        found.sort();
        QCOMPARE(found, (QStringList{"D1.1 R1.2", "D1.2 GND J1.2", "J1.1 R1.1"}));
        QCOMPARE(messages.count(), 0);
    }

    // Update Netlist on the board; the report is read and closed; its lines are given back.
    QStringList update_netlist(const QStringList& expected_lines)
    {
        QStringList lines;
        int errors = -1;
        dialogs.then([&](QDialog& d) {
            auto* report = qobject_cast<win_report*>(&d);
            QVERIFY(report);
            for (int i = 0; i < report->message_list->count(); ++i)
                lines << report->message_list->item(i)->text();
            errors = report->error_count;
            d.accept();
        });
        choose(QStringLiteral("Document"), {QStringLiteral("Update Netlist")});
        if (errors != 0) {
            QTest::qFail(
                qPrintable(QStringLiteral("%1 errors: ").arg(errors) + lines.join(QStringLiteral(" | "))),
                __FILE__, __LINE__);
            return lines;
        }
        [&] {
            for (const QString& line : expected_lines)
                QVERIFY2(lines.contains(line), qPrintable(lines.join(QStringLiteral(" | "))));
            QCOMPARE(messages.count(), 0);
        }();
        return lines;
    }

    void netlist_to_board()
    {
        click_tab(board);
        if (QTest::currentTestFailed()) return;
        update_netlist(
            {QStringLiteral("Added R1."), QStringLiteral("Added D1."), QStringLiteral("Added J1.")});
        if (QTest::currentTestFailed()) return;
        QCOMPARE(board->components.size(), 3);
        for (const char* ident : {"R1", "D1", "J1"}) {
            myComponent* f = component_named(board, QLatin1String(ident));
            QVERIFY2(f && f->link, ident);
        }
        QCOMPARE(count_kind(board, OBJ_PAD), 6);
        w->rebuild_ratsnest();
        QCOMPARE(ratsnest.size(), 3);
    }

    // Each footprint dragged by its first pad to where the user wants that pad; the
    // move goes in steps of the grid, so the pad lands on the grid point nearest to
    // where it was plus the drag.
    void place_footprints()
    {
        board->view_fit_rect(-50000, -35000, 45000, 40000);
        click_tool(QStringLiteral("Select"));
        const struct
        {
            const char* ident;
            QPoint pad_1;
        } places[] = {
            {"J1", {-30000, -5000}},
            {"R1", {-3740, -15000}},
            {"D1", {16260, 0}},
        };
        for (const auto& place : places) {
            myComponent* f = component_named(board, QLatin1String(place.ident));
            QVERIFY(f);
            const QPoint from = terminal_point(f, 1);
            drag(board, from, place.pad_1);
            const QPoint moved = terminal_point(f, 1) - from;
            QCOMPARE(moved, grid_round(board->view_grid_step(), place.pad_1.x() - from.x(),
                                       place.pad_1.y() - from.y()));
            QVERIFY(!w->operation_in_progress);
            check_documents();
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(messages.count(), 0);
    }

    // The design rules of a board with 0805 parts: 10 thou, for routing and the check.
    void set_design_rules()
    {
        dialogs.then([](QDialog& d) {
            auto* drc = qobject_cast<win_drc*>(&d);
            QVERIFY(drc);
            for (layout_length* input :
                 {drc->line_to_line_input, drc->line_to_via_input, drc->via_to_via_input}) {
                input->set_unit(2); // thou
                input->edit->setText(QStringLiteral("10"));
                QCOMPARE(input->value, 1000);
            }
            QTest::mouseClick(drc->accept_button, Qt::LeftButton);
        });
        choose(QStringLiteral("Document"), {QStringLiteral("Realtime DRC")});
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        QCOMPARE(line_to_line, 1000);
        QCOMPARE(check_line_to_line, 1000);
        QVERIFY(realtime_drc && insulation_check);
    }

    // One track with the track tool: a click on the first pad, one on each corner (on
    // the grid), and a last one with Ctrl on the other pad, as the pads are not on the
    // grid; the track ends there.
    void track(node_data* from, const QList<QPoint>& corners, node_data* to)
    {
        QVERIFY(from && to);
        const int steps = board->undo_stack.count();
        click_at(board, from->point);
        QVERIFY(w->operation_in_progress);
        for (const QPoint& c : corners) click_at(board, c);
        click_at(board, to->point, Qt::ControlModifier);
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(board->undo_stack.count(), steps + 1);
        QCOMPARE(board->undo_stack.text(steps), QStringLiteral("Insert Wire"));
        for (object_data* o : to->wires) QVERIFY(o->type == OBJ_WIRE && o->layerfrom == LAYER_COPPER_TOP);
        QVERIFY(!to->wires.isEmpty());
        check_documents();
    }

    void route()
    {
        set_design_rules();
        if (QTest::currentTestFailed()) return;
        choose_layer(QStringLiteral("CopperTop"));
        click_tool(QStringLiteral("Insert Wire"));
        const myComponent* j1 = component_named(board, QStringLiteral("J1"));
        const myComponent* r1 = component_named(board, QStringLiteral("R1"));
        const myComponent* d1 = component_named(board, QStringLiteral("D1"));
        const double step = board->view_grid_step();
        const auto grid = [step](int x, int y) { return ::grid_nearest(step, x, y); };
        const QPoint j1_1 = terminal_point(j1, 1), j1_2 = terminal_point(j1, 2);
        const QPoint r1_1 = terminal_point(r1, 1), r1_2 = terminal_point(r1, 2);
        const QPoint d1_a = terminal_point(d1, 1), d1_k = terminal_point(d1, 2);
        // J1.1 up and right to R1.1; R1.2 right and down to D1.A; D1.K down, left under
        // everything and up to J1.2.
        track(terminal_node(j1, 1), {grid(j1_1.x(), r1_1.y())}, terminal_node(r1, 1));
        if (QTest::currentTestFailed()) return;
        track(terminal_node(r1, 2), {grid(d1_a.x(), r1_2.y())}, terminal_node(d1, 1));
        if (QTest::currentTestFailed()) return;
        const int bottom = qMax(j1_2.y(), d1_k.y()) + 20000;
        track(terminal_node(d1, 2), {grid(d1_k.x(), bottom), grid(j1_2.x(), bottom)}, terminal_node(j1, 2));
        if (QTest::currentTestFailed()) return;
        click_tool(QStringLiteral("Select"));
        // No design-rule question came up, and nothing is left to connect.
        QCOMPARE(messages.count(), 0);
        w->rebuild_ratsnest();
        QVERIFY2(ratsnest.isEmpty(), qPrintable(QStringLiteral("%1 ratsnest lines").arg(ratsnest.size())));

        // Second thoughts about the last track: Undo takes all of it, Redo brings it back.
        const QStringList routed = project_dumps();
        const int tracks = count_kind(board, OBJ_WIRE);
        choose(QStringLiteral("Edit"), {QStringLiteral("Undo")});
        QCOMPARE(count_kind(board, OBJ_WIRE), tracks - 3);
        check_documents();
        w->rebuild_ratsnest();
        QCOMPARE(ratsnest.size(), 1);
        choose(QStringLiteral("Edit"), {QStringLiteral("Redo")});
        check_documents();
        const QString difference = dumps_difference(routed, project_dumps());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        w->rebuild_ratsnest();
        QVERIFY(ratsnest.isEmpty());
    }

    // A closed outline of four clicks on the grid, ended with the right button.
    void outline(const QString& tool, const QString& layer, const QRect& r)
    {
        choose_layer(layer);
        click_tool(tool);
        const int steps = board->undo_stack.count();
        for (const QPoint& p : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})
            click_at(board, p);
        right_click_at(board, r.bottomLeft());
        QVERIFY(!w->operation_in_progress);
        QCOMPARE(board->undo_stack.count(), steps + 1);
        QCOMPARE(board->undo_stack.text(steps), QStringLiteral("Insert Polygon"));
        click_tool(QStringLiteral("Select"));
        QCOMPARE(messages.count(), 0);
    }

    object_data* plane() const
    {
        for (object_data* o : board->scene->objects())
            if (o->type == OBJ_GROUNDPLANE) return o;
        return nullptr;
    }

    void draw_outline()
    {
        outline(QStringLiteral("Insert Polygon"), QStringLiteral("Board"),
                QRect(-45000, -30000, 85001, 65001));
        if (QTest::currentTestFailed()) return;
        QCOMPARE(count_kind(board, OBJ_POLYGON), 1);
    }

    void draw_plane()
    {
        outline(QStringLiteral("Ground Plane"), QStringLiteral("CopperBottom"),
                QRect(-40000, -25000, 75001, 55001));
        if (QTest::currentTestFailed()) return;
        object_data* g = plane();
        QVERIFY(g);
        QCOMPARE(g->text, QStringLiteral("GND"));
        QCOMPARE(int(g->layerfrom), int(LAYER_COPPER_BOTTOM));
        QCOMPARE(g->points.size(), 4);
        QVERIFY(g->lines.isEmpty());
    }

    // The fill comes with the next netlist update, which finds nothing else to do.
    void fill_plane()
    {
        update_netlist({});
        if (QTest::currentTestFailed()) return;
        object_data* g = plane();
        QVERIFY(g);
        QVERIFY(g->lines.size() >= 8);
        QVERIFY(!board->ground_plane_sketch_mode);
        QCOMPARE(board->components.size(), 3);
        w->rebuild_ratsnest();
        QVERIFY(ratsnest.isEmpty());
    }

    void insulation_check_finds_nothing()
    {
        dialogs.then([](QDialog& d) {
            auto* drc = qobject_cast<win_drc*>(&d);
            QVERIFY(drc);
            QCOMPARE(drc->line_to_line_input->value, 1000);
            QCOMPARE(plain(drc->accept_button->text()), QStringLiteral("Check"));
            QTest::mouseClick(drc->accept_button, Qt::LeftButton);
        });
        choose(QStringLiteral("Document"), {QStringLiteral("Insulation Check")});
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        QStringList marked;
        for (const object_data* o : board->scene->objects())
            if (o->marked) marked << QStringLiteral("%1 on %2").arg(o->type).arg(o->layerfrom);
        QVERIFY2(marked.isEmpty(), qPrintable(marked.join(QStringLiteral(", "))));
        QCOMPARE(messages.count(), 0);
    }

    // The Gerber dialog answered with the folder and the root name.
    void write_gerber(const QString& folder, const QString& root)
    {
        dialogs.then([folder, root](QDialog& d) {
            auto* gerber = qobject_cast<win_gerber*>(&d);
            QVERIFY(gerber);
            gerber->options->directory_edit->setText(folder);
            gerber->options->name_edit->setText(root);
            QPushButton* ok = button(d, QStringLiteral("Ok"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        choose(QStringLiteral("Output"), {QStringLiteral("Gerber")});
    }

    // The manufacturing files as gerbv draws them, for people to look at.
    void gerbv_picture(const QStringList& files)
    {
        if (!reference_run) return;
        QProcess gerbv;
        gerbv.start(QStringLiteral("gerbv"),
                    QStringList{QStringLiteral("-x"), QStringLiteral("png"), QStringLiteral("-D"),
                                QStringLiteral("600"), QStringLiteral("-o"),
                                artifact_path(QStringLiteral("whole_program_gerbv.png"))} +
                        files);
        QVERIFY(gerbv.waitForFinished(60000));
        QCOMPARE(gerbv.exitCode(), 0);
    }

    void gerber()
    {
        write_gerber(out, QStringLiteral("board"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        for (const QString& key : QStringList{"Board", "CopperTop", "CopperBottom", "SilkTop"}) {
            const QString path = QDir(out).filePath(QStringLiteral("board_%1.gbr").arg(key));
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            // The interrupted runs compare their files with the uninterrupted run's.
            if (!reference_run) continue;
            const gerbv_image image = gerbv_read(path);
            QVERIFY2(image.ok, qPrintable(image.problem));
            QVERIFY2(image.problem.isEmpty(),
                     qPrintable(key + QStringLiteral(": gerbv complains: ") + image.problem));
            int draws = 0, flashes = 0;
            for (const gerbv_operation& op : image.operations) {
                draws += op.op == 1;
                flashes += op.op == 3;
            }
            if (key == QLatin1String("Board")) {
                QCOMPARE(flashes, 0);
                QVERIFY(draws >= 4);
            } else if (key == QLatin1String("CopperTop")) {
                // Six pads flashed and the tracks drawn with the copper pen, 15 thou.
                QCOMPARE(flashes, 6);
                QVERIFY(draws >= 7);
                QVERIFY(image.apertures.values().contains(QStringLiteral("C,0.0150")));
            } else if (key == QLatin1String("CopperBottom")) {
                // The header's two pads and the plane's hatch.
                QCOMPARE(flashes, 2);
                QVERIFY(draws >= plane()->lines.size() / 2);
            } else {
                QVERIFY(draws > 0);
            }
        }
    }

    void write_drill(const QString& folder, const QString& root)
    {
        dialogs.then([folder, root](QDialog& d) {
            auto* drill = qobject_cast<win_drill*>(&d);
            QVERIFY(drill);
            drill->options->directory_edit->setText(folder);
            drill->options->name_edit->setText(root);
            QPushButton* ok = button(d, QStringLiteral("Ok"));
            QVERIFY(ok);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        choose(QStringLiteral("Output"), {QStringLiteral("Drill")});
    }

    void drill()
    {
        write_drill(out, QStringLiteral("board"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        const QString path = QDir(out).filePath(QStringLiteral("board_from_Top_to_Bottom.drl"));
        QVERIFY(QFileInfo::exists(path));
        if (!reference_run) return;
        const gerbv_image image = gerbv_read(path);
        QVERIFY2(image.ok, qPrintable(image.problem));
        QVERIFY2(image.problem.isEmpty(), qPrintable(QStringLiteral("gerbv complains: ") + image.problem));
        // The header's two holes of 39.37 thou, where its pads are.
        QCOMPARE(image.apertures.values(), QStringList{QStringLiteral("C,0.0393")});
        QList<QPoint> holes;
        for (const gerbv_operation& op : image.operations) {
            QCOMPARE(op.op, 3);
            holes << QPoint(int(op.x / 100), int(op.y / 100));
        }
        const myComponent* j1 = component_named(board, QStringLiteral("J1"));
        QList<QPoint> pads;
        for (int pin : {1, 2}) {
            const QPoint p = terminal_point(j1, pin);
            pads << QPoint(p.x() / 10, -p.y() / 10);
        }
        std::sort(holes.begin(), holes.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
        std::sort(pads.begin(), pads.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
        QCOMPARE(holes, pads);
        QStringList drawn;
        for (const QString& name :
             QStringList{"board_Board.gbr", "board_CopperBottom.gbr", "board_CopperTop.gbr",
                         "board_SilkTop.gbr", "board_from_Top_to_Bottom.drl"})
            drawn << QDir(out).filePath(name);
        gerbv_picture(drawn);
    }

    // The bill of materials, one row per part, saved through the dialog's Save; the
    // dialog is closed with Cancel, as saving leaves it open.
    void write_bom(const QString& path)
    {
        // The command of the schematic sheets.
        click_tab(sheet);
        if (QTest::currentTestFailed()) return;
        dialogs.then([this, path](QDialog& d) {
            auto* bom = qobject_cast<win_bill_of_materials*>(&d);
            QVERIFY(bom);
            bom->group_by_value->setChecked(false);
            files.answer(path);
            QTest::mouseClick(button(d, QStringLiteral("Save")), Qt::LeftButton);
            QTest::mouseClick(button(d, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        choose(QStringLiteral("Output"), {QStringLiteral("Bill of Materials")});
    }

    void bom()
    {
        const QString path = QDir(out).filePath(QStringLiteral("bom.txt"));
        write_bom(path);
        QCOMPARE(messages.count(), 0);
        QStringList rows = QString::fromUtf8(file_bytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        rows.sort();
        const QString sheet_name = sheet->name;
        // Each part with the value the library browser gave it: its device.
        QCOMPARE(rows, (QStringList{QStringLiteral("D1\tLED\t") + sheet_name,
                                    QStringLiteral("J1\tConnector_2\t") + sheet_name,
                                    QStringLiteral("R1\tResistor\t") + sheet_name}));
    }

    // Print to PDF of the board: the print dialog's Ok, then the file asked for.
    void write_pdf(const QString& path, bool cancel_after)
    {
        click_tab(board);
        if (QTest::currentTestFailed()) return;
        dialogs.then([this, path, cancel_after](QDialog& d) {
            auto* print = qobject_cast<win_print*>(&d);
            QVERIFY(print);
            QVERIFY(!print->for_schematic());
            files.answer(path);
            QTest::mouseClick(print->ok_button, Qt::LeftButton);
            if (cancel_after) QTest::mouseClick(button(d, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        choose(QStringLiteral("File"), {QStringLiteral("Print to PDF")});
    }

    void pdf()
    {
        const QString path = QDir(out).filePath(QStringLiteral("board.pdf"));
        write_pdf(path, false);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(dialogs.results.last(), int(QDialog::Accepted));
        QVERIFY(QFileInfo::exists(path));
        if (!reference_run) return;
        const QList<QSizeF> pages = pdf_page_sizes(path);
        QCOMPARE(pages.size(), 1);
        const QImage page = pdf_page_image(path, 100);
        QVERIFY(!page.isNull());
        if (reference_run) page.save(artifact_path(QStringLiteral("whole_program_board_pdf.png")));
        int inked = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) inked += qGray(page.pixel(x, y)) < 128;
        // The tracks, pads, outline and hatch of a board of about 0.85 x 0.65 inch.
        QVERIFY2(inked > 500, qPrintable(QString::number(inked)));
    }

    void save_as(const QString& path)
    {
        files.answer(path);
        choose(QStringLiteral("File"), {QStringLiteral("Save As...")});
    }

    QStringList saved_dumps;
    QByteArray saved_xml;

    void save()
    {
        const QString path = QDir(out).filePath(QStringLiteral("flow.osp"));
        save_as(path);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(current_path, path);
        QCOMPARE(w->windowTitle(), QStringLiteral("flow.osp[*] - Ostrel"));
        QVERIFY(!w->isWindowModified());
        for (const myGraphicsView* v : graphic_views) QCOMPARE(v->undo_stack.count(), 0);
        saved_xml = unpacked(path);
        QVERIFY(!saved_xml.isEmpty());
        saved_dumps = project_dumps();
    }

    void reopen()
    {
        choose(QStringLiteral("File"), {QStringLiteral("Close")});
        QCOMPARE(int(file_type), int(FILE_NONE));
        QVERIFY(graphic_views.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("Ostrel"));
        sheet = board = nullptr;
        const QString path = QDir(out).filePath(QStringLiteral("flow.osp"));
        files.answer(path);
        choose(QStringLiteral("File"), {QStringLiteral("Open"), QStringLiteral("Project")});
        QCOMPARE(messages.count(), 0);
        QCOMPARE(int(file_type), int(FILE_PROJECT));
        QCOMPARE(w->windowTitle(), QStringLiteral("flow.osp[*] - Ostrel"));
        QVERIFY(!w->isWindowModified());
        sheet = schematic_views.value(0);
        board = board_view;
        // The sheet as the user sees it again: its title block tells its page as painted.
        QCOMPARE(active_view, sheet);
        w->grab();
        const QStringList reopened = project_dumps();
        const QString difference = dumps_difference(saved_dumps, reopened);
        if (!difference.isEmpty())
            for (int i = 0; i < reopened.size() && i < saved_dumps.size(); ++i)
                for (const auto& [suffix, dump] : {std::make_pair("saved", saved_dumps.at(i)),
                                                   std::make_pair("reopened", reopened.at(i))}) {
                    QFile f(artifact_path(
                        QStringLiteral("whole_program_%1_%2.txt").arg(i).arg(QLatin1String(suffix))));
                    if (f.open(QIODevice::WriteOnly)) f.write(dump.toUtf8());
                }
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // The board opened again is as finished as it was: nothing left to connect, and
        // a netlist update finds nothing to add, remove or refuse and changes nothing.
        click_tab(board);
        if (QTest::currentTestFailed()) return;
        w->rebuild_ratsnest();
        QVERIFY2(ratsnest.isEmpty(), qPrintable(QStringLiteral("%1 ratsnest lines").arg(ratsnest.size())));
        const QStringList board_before = project_dumps();
        const QStringList lines = update_netlist({});
        if (QTest::currentTestFailed()) return;
        for (const QString& line : lines)
            QVERIFY2(!line.startsWith(QLatin1String("Added")) && !line.startsWith(QLatin1String("Removed")) &&
                         !line.startsWith(QLatin1String("DRC")),
                     qPrintable(line));
        const QString unchanged = dumps_difference(board_before, project_dumps());
        QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged));

        if (!reference_run) return;
        // The board opened again makes the same manufacturing files: the same shapes
        // at the same places, as gerbv reads them (the file lists the objects by
        // component, so the apertures may be numbered in another order).
        click_tab(board);
        if (QTest::currentTestFailed()) return;
        const QString again = QDir(out).filePath(QStringLiteral("again"));
        QVERIFY(QDir().mkpath(again));
        write_gerber(again, QStringLiteral("board"));
        write_drill(again, QStringLiteral("board"));
        QCOMPARE(messages.count(), 0);
        const QStringList written = folder_entries(again);
        QCOMPARE(written, folder_entries(out).filter(QRegularExpression(QStringLiteral("\\.(gbr|drl)$"))));
        for (const QString& name : written) {
            const QStringList before = plotted(QDir(out).filePath(name));
            QVERIFY2(plotted(QDir(again).filePath(name)) == before,
                     qPrintable(name + QStringLiteral(" differs")));
        }
    }

    void run_step(int step)
    {
        switch (step) {
        case NEW_PROJECT:
            new_project();
            break;
        case PARTS_PLACED:
            place_parts();
            break;
        case WIRED:
            wire_the_loop();
            break;
        case NETLIST_UPDATED:
            netlist_to_board();
            break;
        case FOOTPRINTS_PLACED:
            place_footprints();
            break;
        case ROUTED:
            route();
            break;
        case OUTLINE_DRAWN:
            draw_outline();
            break;
        case PLANE_DRAWN:
            draw_plane();
            break;
        case PLANE_FILLED:
            fill_plane();
            break;
        case INSULATION_CHECKED:
            insulation_check_finds_nothing();
            break;
        case GERBER_WRITTEN:
            gerber();
            break;
        case DRILL_WRITTEN:
            drill();
            break;
        case BOM_WRITTEN:
            bom();
            break;
        case PDF_WRITTEN:
            pdf();
            break;
        case SAVED:
            save();
            break;
        case REOPENED:
            reopen();
            break;
        default:
            break;
        }
    }

    // --- the interruption: a write into a folder that refuses it ---

    // Whatever the step, nothing of the open file may change when a write fails.
    struct snapshot
    {
        QStringList dumps;
        window_state window;
        QStringList entries;
        QMap<QString, QByteArray> bytes;
    };
    snapshot take(const QString& folder)
    {
        snapshot s;
        s.dumps = project_dumps();
        s.window = window_state::of(w);
        s.entries = folder_entries(folder);
        for (const QString& name : s.entries) s.bytes.insert(name, file_bytes(QDir(folder).filePath(name)));
        return s;
    }
    void compare(const snapshot& before, const snapshot& after)
    {
        const QString difference = dumps_difference(before.dumps, after.dumps);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(after.window, before.window);
        QCOMPARE(after.entries, before.entries);
        for (auto i = before.bytes.cbegin(); i != before.bytes.cend(); ++i)
            QVERIFY2(after.bytes.value(i.key()) == i.value(),
                     qPrintable(i.key() + QStringLiteral(" changed")));
    }

    // The one message of a failed write of the file, with the system's reason.
    void check_failure_message(const QString& path, bool period)
    {
        QCOMPARE(messages.count(), 1);
        const message_request& m = messages.last();
        QCOMPARE(m.title, QStringLiteral("Ostrel"));
        QCOMPARE(m.icon, QMessageBox::Warning);
        const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(path);
        QVERIFY2(m.text.startsWith(prefix), qPrintable(m.text));
        QVERIFY2(m.text.size() > prefix.size() + int(period), qPrintable(m.text)); // a reason
        QCOMPARE(m.text.endsWith(QLatin1Char('.')), period);
        messages.clear();
    }

    // After the step, the write of that step (an output) or Save As fails in the folder,
    // which already holds the files of an earlier write. Once the project is saved, its
    // own folder refuses the next Save: the file saved before stays as it was.
    void interrupt(int step, QString folder)
    {
        if (step == SAVED) folder = out;
        QVERIFY(QDir().mkpath(folder));
        const QString previous_project = QDir(folder).filePath(QStringLiteral("previous.osp"));
        if (step != SAVED) {
            QFile f(previous_project);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file_bytes(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
            for (const QString& name :
                 QStringList{"previous_CopperTop.gbr", "previous_from_Top_to_Bottom.drl", "previous.txt",
                             "previous.pdf"}) {
                QFile output(QDir(folder).filePath(name));
                QVERIFY(output.open(QIODevice::WriteOnly));
                output.write("what an earlier write left\n");
            }
        }
        messages.clear();
        const int dialogs_before = dialogs.results.size();
        const snapshot before = take(folder);
        {
            refusing_folder refusing(folder);
            switch (step) {
            case GERBER_WRITTEN: {
                // Asked first about the file that is there, then told once: the set is
                // written whole or not at all.
                messages.answer_text(QStringLiteral("&Yes"));
                write_gerber(folder, QStringLiteral("previous"));
                QCOMPARE(messages.count(), 2);
                QCOMPARE(messages.messages.first().text, QStringLiteral("File already exists. Overwrite?"));
                for (int i = 1; i < messages.count(); ++i) {
                    const QString& text = messages.messages.at(i).text;
                    QVERIFY2(text.startsWith(QStringLiteral("Cannot write file ") + folder +
                                             QStringLiteral("/previous_")),
                             qPrintable(text));
                    QVERIFY(!text.endsWith(QLatin1Char('.')));
                }
                messages.clear();
                break;
            }
            case DRILL_WRITTEN: {
                messages.answer_text(QStringLiteral("&Yes"));
                write_drill(folder, QStringLiteral("previous"));
                QCOMPARE(messages.count(), 2);
                messages.messages.removeFirst();
                check_failure_message(
                    QDir(folder).filePath(QStringLiteral("previous_from_Top_to_Bottom.drl")), false);
                break;
            }
            case BOM_WRITTEN: {
                const QString path = QDir(folder).filePath(QStringLiteral("previous.txt"));
                // The file question answers for the file that is there.
                write_bom(path);
                check_failure_message(path, false);
                break;
            }
            case SAVED: {
                const QString path = current_path;
                QVERIFY(QFileInfo(path).dir() == QDir(out));
                choose(QStringLiteral("File"), {QStringLiteral("Save")});
                check_failure_message(path, true);
                break;
            }
            case PDF_WRITTEN: {
                const QString path = QDir(folder).filePath(QStringLiteral("previous.pdf"));
                write_pdf(path, true);
                check_failure_message(path, false);
                // The print dialog stays open after the failure, and Cancel closes it.
                QCOMPARE(dialogs.results.last(), int(QDialog::Rejected));
                break;
            }
            default:
                save_as(previous_project);
                check_failure_message(previous_project, true);
                break;
            }
            if (QTest::currentTestFailed()) return;
            QVERIFY(refusing.by_permissions() || refusing.failed_syncs() > 0);
        }
        QCOMPARE(dialogs.results.size(),
                 dialogs_before + (step >= GERBER_WRITTEN && step <= PDF_WRITTEN ? 1 : 0));
        compare(before, take(folder));
        check_documents();
    }
};

// The project's files written by the flow, to compare the flows with.
flow_result result_of(const user_at_work& user)
{
    flow_result r;
    r.dumps = project_dumps();
    r.saved_xml = user.saved_xml;
    for (const QString& name : folder_entries(user.out)) {
        if (name.endsWith(QLatin1String(".gbr")) || name.endsWith(QLatin1String(".drl")) ||
            name.endsWith(QLatin1String(".txt")))
            r.outputs.insert(name, file_bytes(QDir(user.out).filePath(name)));
    }
    r.pdf_pages = pdf_page_sizes(QDir(user.out).filePath(QStringLiteral("board.pdf")));
    return r;
}

// The whole flow in a fresh window; interrupted after the step given (none: -1).
void run_flow(flow_result& result, int interrupt_after)
{
    const live_counts before = live_now();
    QTemporaryDir out;
    QTemporaryDir elsewhere;
    QVERIFY(out.isValid() && elsewhere.isValid());
    {
        test_window w;
        w->showNormal();
        w->resize(1400, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        sch_library_dir = source_path(QStringLiteral("Library/SDT"));
        pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
        project_dir = out.path();

        user_at_work user(w.window, out.path(), interrupt_after < 0);
        for (int step = 0; step < step_count; ++step) {
            user.run_step(step);
            if (QTest::currentTestFailed()) {
                qWarning("failed at step %s", step_names[step]);
                return;
            }
            user.check_documents();
            if (QTest::currentTestFailed()) return;
            QCoreApplication::processEvents();
            user.picture(step);
            if (step == interrupt_after) {
                user.interrupt(step, QDir(elsewhere.path()).filePath(QStringLiteral("refusing")));
                if (QTest::currentTestFailed()) {
                    qWarning("the interruption after step %s failed", step_names[step]);
                    return;
                }
            }
        }
        result = result_of(user);
        QCOMPARE(user.dialogs.titles.size(), user.dialogs.results.size());
        // The last netlist update is an edit like any other: closing asks, and is told No.
        const bool modified = w->isWindowModified();
        if (modified) user.messages.answer_text(QStringLiteral("&No"));
        user.choose(QStringLiteral("File"), {QStringLiteral("Close")});
        QCOMPARE(user.messages.count(), modified ? 1 : 0);
        QVERIFY(graphic_views.isEmpty());
        vector_font_dir.clear();
    }
    delete_copy_lists(clipboard);
    delete_copy_lists(paste_buffer);
    QCOMPARE(live_now(), before);
}

} // namespace

class test_whole_program : public QObject
{
    Q_OBJECT

    // The uninterrupted flow's result, made by the first test that needs it.
    std::unique_ptr<flow_result> reference;

    void make_reference()
    {
        if (reference) return;
        auto r = std::make_unique<flow_result>();
        run_flow(*r, -1);
        if (!QTest::currentTestFailed()) reference = std::move(r);
    }

private slots:
    void init()
    {
        reset_program_state();
        forget_open_files();
    }
    void cleanup()
    {
        delete_copy_lists(clipboard);
        delete_copy_lists(paste_buffer);
    }

    // gerbv and poppler's tools read the files back, as independent readers.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gerbv")).isEmpty())
            QSKIP("gerbv reads the Gerber and drill files back");
        if (!have_poppler()) QSKIP("pdfinfo and pdftoppm (poppler-utils) read the PDF back");
    }

    void from_nothing_to_manufacturing_files() { make_reference(); }

    void a_refused_write_at_any_step_loses_nothing_data()
    {
        QTest::addColumn<int>("step");
        for (int step = NEW_PROJECT; step <= SAVED; ++step)
            QTest::addRow("after %s", step_names[step]) << step;
    }

    void a_refused_write_at_any_step_loses_nothing()
    {
        QFETCH(int, step);
        make_reference();
        QVERIFY2(reference, "the uninterrupted flow fails");
        flow_result r;
        run_flow(r, step);
        if (QTest::currentTestFailed()) return;
        const QString difference = dumps_difference(reference->dumps, r.dumps);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(QString::fromUtf8(r.saved_xml), QString::fromUtf8(reference->saved_xml));
        QCOMPARE(r.outputs.keys(), reference->outputs.keys());
        for (auto i = reference->outputs.cbegin(); i != reference->outputs.cend(); ++i)
            QVERIFY2(r.outputs.value(i.key()) == i.value(), qPrintable(i.key() + QStringLiteral(" differs")));
        QCOMPARE(r.pdf_pages, reference->pdf_pages);
    }
};

OSTREL_TEST_MAIN(test_whole_program)
#include "test_whole_program.moc"
