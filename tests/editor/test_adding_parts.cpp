// Insert Component and the gates of multi-gate parts, on real documents of a test
// window: the dual op-amp of the starter library placed gate by gate, the missing gate
// of a placed part offered and floated with the pins of its own gate, and the add tool,
// which is never remembered and is left again when the library browser places nothing.
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/mouse_events.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/part_preview.h"
#include "app/win_main.h"
#include "dialogs/win_add_component.h"
#include "dialogs/win_part_select.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "files/container.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace ostrel_test;

namespace {

const char* const dual_op_amp = "Library/SDT/Dual_OpAmp.ssf";

// The numbers of the component's pins (kind 8), each standing on a node of its own
// that lists it as its terminal and lies at the pin.
QList<int> pin_numbers(const myComponent* c, const QList<node_data*>& nodes)
{
    QList<int> numbers;
    for (const object_data* o : c->objects) {
        if (o->type != OBJ_PIN) continue;
        if (!o->node1 || o->node1->terminal != o || o->node1->point != o->point1 || !nodes.contains(o->node1))
            return {-1};
        numbers.append(o->number);
    }
    return numbers;
}

// The dual op-amp loaded for placing, as the library browser loads it: the reader
// gives the preview's part the pins of its first gate.
bool load_op_amp()
{
    main_window->add_component_open = true;
    const bool loaded = load_part_file(source_path(QLatin1String(dual_op_amp)), FILE_PROJECT, true);
    main_window->add_component_open = false;
    return loaded && part_preview_view->components.size() == 1;
}

// The preview's records handed over to the paste buffer as they are.
void take_preview_into_paste_buffer()
{
    delete_copy_lists(paste_buffer);
    paste_buffer.components = part_preview_view->components;
    paste_buffer.nodes = part_preview_view->nodes;
    const QVector<object_data*> objects = part_preview_scene->objects();
    for (object_data* o : objects) {
        if (!o->owner) paste_buffer.objects.append(o);
        part_preview_scene->remove_object(o);
    }
    part_preview_view->components.clear();
    part_preview_view->nodes.clear();
}

myComponent* only_component(const myGraphicsView* v)
{
    return v->components.size() == 1 ? v->components.first() : nullptr;
}

} // namespace

class test_adding_parts : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }
    void cleanup() { delete_copy_lists(paste_buffer); }

    // The part in the paste buffer steps through its gates: gate 1 of a new part (the
    // first free ident, the next idstamp), gate 2 with the same ident and idstamp, then
    // gate 1 of the next part. Each step has the pins of its gate only, on nodes of the
    // buffer; the pins of the gate before go, and nothing leaks.
    void the_paste_buffer_steps_through_the_gates()
    {
        const live_counts before = live_now();
        {
            test_window w;
            open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
            myGraphicsView* sheet = tab_view(w.window, 0);
            document_fixture doc(sheet, sheet->scene);
            doc.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
            max_part_id = 40;

            QVERIFY(load_op_amp());
            myComponent* preview_part = part_preview_view->components.first();
            QCOMPARE(pin_numbers(preview_part, part_preview_view->nodes), (QList<int>{2, 3, 1}));
            for (const object_data* o : preview_part->objects)
                if (o->type == OBJ_PIN) QVERIFY(part_preview_scene->objects().contains(const_cast<object_data*>(o)));
            take_preview_into_paste_buffer();
            myComponent* part = paste_buffer.components.first();
            part->part = 1000;

            struct step
            {
                qint32 gate;
                QString ident;
                qint32 idstamp;
                QList<int> pins;
            };
            const step steps[] = {
                {1, QStringLiteral("U2"), 41, {2, 3, 1}},
                {2, QStringLiteral("U2"), 41, {6, 5, 7}},
                {1, QStringLiteral("U3"), 42, {2, 3, 1}},
            };
            for (const step& s : steps) {
                sheet->paste_next_gate();
                QCOMPARE(part->part, s.gate);
                QCOMPARE(part->name, s.ident);
                QCOMPARE(sheet->adding_idstamp, s.idstamp);
                QCOMPARE(max_part_id, s.idstamp);
                QCOMPARE(pin_numbers(part, paste_buffer.nodes), s.pins);
                // Only the pins' nodes are in the buffer.
                QCOMPARE(paste_buffer.nodes.size(), s.pins.size());
                // The partpins of both gates stay, for the gates to come.
                int partpins = 0;
                for (const object_data* o : part->objects) partpins += o->type == OBJ_PARTPIN;
                QCOMPARE(partpins, 6);
            }
            delete_copy_lists(paste_buffer);
        }
        QCOMPARE(live_now(), before);
    }

    // With no part missing a gate, Insert Component opens the library browser at once,
    // in the add tool, which is not remembered as the sheet's tool. A browser that
    // places nothing (rejected, or accepted with nothing floating) leaves the view in
    // the select tool, so that a click drops nothing.
    void the_browser_opens_at_once_and_nothing_stays_armed_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("rejected") << false;
        QTest::newRow("accepted without a part") << true;
    }
    void the_browser_opens_at_once_and_nothing_stays_armed()
    {
        QFETCH(bool, accept);
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = tab_view(w.window, 0);
        set_hundredth_scale(sheet, false);
        w->actions_connection();
        QCOMPARE(int(sheet->tool_mode), int(TOOL_CONNECTION));

        dialog_answers answers;
        bool browser = false;
        answers.then([&](QDialog& d) {
            auto* b = qobject_cast<win_add_component*>(&d);
            browser = b && !b->footprint_mode && w->add_component_open;
            QCOMPARE(int(sheet->tool_mode), int(TOOL_ADD));
            QCOMPARE(int(w->last_tool_sch), int(TOOL_CONNECTION));
            if (accept)
                d.accept();
            else
                d.reject();
        });
        w->actions_add();
        QVERIFY(browser);
        QCOMPARE(answers.results.size(), 1);
        QVERIFY(!w->add_component_open);
        QCOMPARE(int(sheet->tool_mode), int(TOOL_SELECT));
        QCOMPARE(int(w->last_tool_sch), int(TOOL_SELECT));
        QVERIFY(w->action_select->isChecked());
        QVERIFY(!w->operation_in_progress);
        mouse_click(sheet, 0, 0);
        QCOMPARE(sheet->undo_stack.count(), 0);
        QVERIFY(sheet->components.isEmpty());
    }

    // Gate A of the dual op-amp on the first sheet, from the library; then on the second
    // sheet Insert Component offers the missing gate B of that part, which floats with the
    // pins of gate B only and is dropped once, joining the part (same ident and idstamp).
    // Afterwards no gate is missing and the browser opens at once.
    void both_gates_of_the_dual_op_amp_on_two_sheets()
    {
        const live_counts before = live_now();
        {
            test_window w;
            open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
            myGraphicsView* first = tab_view(w.window, 0);
            myGraphicsView* second = tab_view(w.window, 1);
            set_hundredth_scale(first, false);
            set_hundredth_scale(second, false);
            w->document_tabs->setCurrentIndex(0);

            dialog_answers answers;
            sch_library_dir = source_path(QStringLiteral("Library/SDT"));
            pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
            answers.then([&](QDialog& d) {
                auto* browser = qobject_cast<win_add_component*>(&d);
                QVERIFY(browser);
                // The dual op-amp's SOIC device chosen in the library tree, then Add.
                browser->tree->expandAll();
                QTreeWidgetItem* device = nullptr;
                for (QTreeWidgetItem* row : browser->tree->findItems(
                         QStringLiteral("LM358 SOIC"), Qt::MatchExactly | Qt::MatchRecursive))
                    if (row->parent() && row->parent()->text(0).startsWith(QStringLiteral("Dual_OpAmp")))
                        device = row;
                QVERIFY(device);
                browser->tree->setCurrentItem(device);
                QVERIFY(browser->accept_button->isEnabled());
                browser->accept_button->click();
            });
            w->actions_add();
            QVERIFY(!paste_buffer.components.isEmpty());
            QCOMPARE(int(first->tool_mode), int(TOOL_ADD));
            QCOMPARE(paste_kind, 'A');
            QCOMPARE(pin_numbers(paste_buffer.components.first(), paste_buffer.nodes), (QList<int>{2, 3, 1}));
            mouse_click(first, 0, 0);
            CHECK_DOCUMENT(first);
            // The next drop would be gate B of the same part; Escape ends the placing.
            QCOMPARE(paste_buffer.components.first()->part, 2);
            w->actions_escape();
            myComponent* gate_a = only_component(first);
            QVERIFY(gate_a);
            QCOMPARE(gate_a->name, QStringLiteral("U1"));
            QCOMPARE(gate_a->part, 1);
            QCOMPARE(pin_numbers(gate_a, first->nodes), (QList<int>{2, 3, 1}));
            const qint32 idstamp = gate_a->idstamp;
            QVERIFY(idstamp > 0);

            w->document_tabs->setCurrentIndex(1);
            answers.then([&](QDialog& d) {
                auto* selector = qobject_cast<win_part_select*>(&d);
                QVERIFY(selector);
                QCOMPARE(selector->combo->count(), 1);
                QCOMPARE(selector->combo->itemText(0), QStringLiteral("U1B"));
                selector->available_part->click();
                selector->ok_button->click();
            });
            w->actions_add();
            QVERIFY(w->operation_in_progress);
            QVERIFY(second->adding_part && second->adding_single_gate);
            myComponent* floating = paste_buffer.components.first();
            QCOMPARE(floating->part, 2);
            QCOMPARE(floating->name, QStringLiteral("U1"));
            QCOMPARE(pin_numbers(floating, paste_buffer.nodes), (QList<int>{6, 5, 7}));
            mouse_click(second, 20000, 0);
            CHECK_DOCUMENT(second);
            QVERIFY(!w->operation_in_progress);
            myComponent* gate_b = only_component(second);
            QVERIFY(gate_b);
            QCOMPARE(gate_b->name, QStringLiteral("U1"));
            QCOMPARE(gate_b->idstamp, idstamp);
            QCOMPARE(gate_b->part, 2);
            QCOMPARE(pin_numbers(gate_b, second->nodes), (QList<int>{6, 5, 7}));
            CHECK_PROJECT();

            w->part_available();
            QVERIFY(w->unplaced_gates.idents.isEmpty());
            answers.then([&](QDialog& d) {
                QVERIFY(qobject_cast<win_add_component*>(&d));
                d.reject();
            });
            w->actions_add();
            QCOMPARE(answers.results.size(), 3);
            delete_copy_lists(paste_buffer);
        }
        QCOMPARE(live_now(), before);
    }

    // A gate built by hand on one sheet: the selector lists the other gate; cancelling
    // it opens the browser, and "New component" does too.
    void the_selector_lists_the_missing_gate_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("selector cancelled") << true;
        QTest::newRow("new component") << false;
    }
    void the_selector_lists_the_missing_gate()
    {
        QFETCH(bool, cancel);
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = tab_view(w.window, 0);
        document_fixture doc(sheet, sheet->scene);
        myComponent* u5 = doc.component(QStringLiteral("U"), QStringLiteral("U5"), QStringLiteral("LM358"));
        u5->partcount = 2;
        u5->part = 2;
        u5->idstamp = 9;
        bound_all(sheet);
        w->document_tabs->setCurrentIndex(1);

        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto* selector = qobject_cast<win_part_select*>(&d);
            QVERIFY(selector);
            QCOMPARE(selector->combo->itemText(0), QStringLiteral("U5A"));
            if (cancel) {
                d.reject();
            } else {
                selector->new_component->click();
                selector->ok_button->click();
            }
        });
        bool browser = false;
        answers.then([&](QDialog& d) {
            browser = qobject_cast<win_add_component*>(&d) != nullptr;
            d.reject();
        });
        w->actions_add();
        QVERIFY(browser);
        QCOMPARE(w->unplaced_gates.idstamps, QList<qint32>{9});
        QCOMPARE(w->unplaced_gates.gates, QList<qint32>{1});
        QCOMPARE(int(tab_view(w.window, 1)->tool_mode), int(TOOL_SELECT));
    }

    // A library symbol of two gates whose file puts what the gate steps take out of the
    // paste buffer together with what stays: two pins of gate A on one node, or a wire
    // of the symbol on the node of a pin. Added from the library browser and dropped
    // gate by gate, each node goes once and only when nothing in the buffer stands on it
    // or ends there any more; the sheet stays sound through the drops, their undo and
    // redo, and nothing leaks.
    void a_part_with_shared_pin_nodes_places_gate_by_gate_data()
    {
        QTest::addColumn<QByteArray>("objects");
        QTest::newRow("two pins on one node")
            << QByteArray("    <pin layer=\"Wire\" node1=\"0\" number=\"1\" name=\"A\" textposition=\"R\" "
                          "shape=\"L\" />\n"
                          "    <pin layer=\"Wire\" node1=\"0\" number=\"2\" name=\"B\" textposition=\"L\" "
                          "shape=\"L\" />\n");
        QTest::newRow("a wire on a pin's node")
            << QByteArray("    <pin layer=\"Wire\" node1=\"0\" number=\"1\" name=\"A\" textposition=\"R\" "
                          "shape=\"L\" />\n"
                          "    <wire layer=\"Wire\" node1=\"0\" node2=\"1\" />\n");
    }
    void a_part_with_shared_pin_nodes_places_gate_by_gate()
    {
        QFETCH(QByteArray, objects);
        const live_counts before = live_now();
        {
            QTemporaryDir library;
            QVERIFY(QDir(library.path()).mkpath(QStringLiteral("SDT")));
            QFile file(library.path() + QStringLiteral("/SDT/Shared.ssf"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(container_pack(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ostrelschsymbol>\n"
                "<ostrelschsymbol version=\"1.4.6\">\n"
                "  <symbol  idstamp=\"0\" partcount=\"2\" alias=\"U\" name=\"U***\" value=\"Value\" "
                "pinnumbervisible=\"Y\" pinnamevisible=\"N\" ungatedpins=\"\" devices=\"\">\n"
                "    <node index=\"0\" point=\"0,0\" />\n"
                "    <node index=\"1\" point=\"0,20000\" />\n" +
                objects +
                "    <partpin layer=\"Wire\" part=\"1\" point1=\"-20000,0\" number=\"3\" name=\"C\" "
                "textposition=\"R\" shape=\"L\" />\n"
                "    <partpin layer=\"Wire\" part=\"2\" point1=\"20000,0\" number=\"4\" name=\"D\" "
                "textposition=\"L\" shape=\"L\" />\n"
                "    <ident layer=\"Normal\" point1=\"0,-6000\" textposition=\"R\" />\n"
                "  </symbol>\n</ostrelschsymbol>\n"));
            file.close();
            sch_library_dir = library.path() + QStringLiteral("/SDT");
            pcb_library_dir = library.path() + QStringLiteral("/PCB");

            test_window w;
            open_project(w.window, {DOCUMENT_SCHEMATIC});
            myGraphicsView* sheet = tab_view(w.window, 0);
            set_hundredth_scale(sheet, false);
            dialog_answers answers;
            answers.then([&](QDialog& d) {
                auto* browser = qobject_cast<win_add_component*>(&d);
                QVERIFY(browser);
                const QList<QTreeWidgetItem*> rows =
                    browser->tree->findItems(QStringLiteral("Shared"), Qt::MatchExactly);
                QCOMPARE(rows.size(), 1);
                browser->tree->setCurrentItem(rows.first());
                QVERIFY(browser->accept_button->isEnabled());
                browser->accept_button->click();
            });
            w->actions_add();
            QCOMPARE(paste_kind, 'A');
            QVERIFY(!paste_buffer.components.isEmpty());
            // Gate 1 floats with its pin from the partpin, on a node of the buffer.
            QCOMPARE(pin_numbers(paste_buffer.components.first(), paste_buffer.nodes), (QList<int>{3}));

            mouse_click(sheet, 0, 0);
            CHECK_DOCUMENT(sheet);
            mouse_click(sheet, 100000, 0);
            CHECK_DOCUMENT(sheet);
            w->actions_escape();
            QCOMPARE(sheet->components.size(), 2);
            QCOMPARE(pin_numbers(sheet->components.at(0), sheet->nodes), (QList<int>{3}));
            QCOMPARE(pin_numbers(sheet->components.at(1), sheet->nodes), (QList<int>{4}));
            for (int i = 0; i < 2; ++i) {
                undo_step(sheet);
                CHECK_DOCUMENT(sheet);
            }
            QVERIFY(sheet->components.isEmpty());
            for (int i = 0; i < 2; ++i) {
                redo_step(sheet);
                CHECK_DOCUMENT(sheet);
            }
            QCOMPARE(sheet->components.size(), 2);
            delete_copy_lists(paste_buffer);
        }
        QCOMPARE(live_now(), before);
    }

    // A board takes footprints: gates missing on the sheets are not offered there.
    void a_board_is_offered_no_gates()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        myGraphicsView* sheet = tab_view(w.window, 0);
        document_fixture doc(sheet, sheet->scene);
        myComponent* u5 = doc.component(QStringLiteral("U"), QStringLiteral("U5"), QStringLiteral("LM358"));
        u5->partcount = 2;
        u5->idstamp = 9;
        bound_all(sheet);
        w->document_tabs->setCurrentIndex(1);
        dialog_answers answers;
        bool browser = false;
        answers.then([&](QDialog& d) {
            browser = qobject_cast<win_add_component*>(&d) != nullptr;
            d.reject();
        });
        w->actions_add();
        QVERIFY(browser);
        QCOMPARE(answers.results.size(), 1);
    }
};

OSTREL_TEST_MAIN(test_adding_parts)
#include "test_adding_parts.moc"
