// The window's property commands: Properties of one object (its own macro) or one
// component (its own command, reaching every gate of the part), Wire Width on a
// selection (one step for all wires, even unchanged) and on the segment being routed
// (no step at all), and the pad properties of component editing in their own macro.
#include "support/dialog_answers.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/win_component_prop.h"
#include "dialogs/win_object_prop.h"
#include "editor/snapping.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>

using namespace ostrel_test;

namespace {

void type_into(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QList<double> widths(const QList<object_data*>& wires)
{
    QList<double> out;
    for (const object_data* w : wires) out << w->penwidth;
    return out;
}

} // namespace

class test_win_main_properties : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        measure_unit = 2; // thou
    }

    // Three wires and an unchanged Ok: all take the first one's width in one step named
    // after the action; one wire unchanged, or Cancel, pushes nothing.
    void wire_width_of_a_selection()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        measure_unit = 2; // the window took the stored unit
        myGraphicsView* view = active_view;
        QList<object_data*> wires;
        for (double width : {1000.0, 1200.0, 1400.0}) {
            object_data* wire = add_wire(view, LAYER_COPPER_TOP);
            wire->penwidth = width;
            wire->update_bounds(active_view, file_type);
            wires << wire;
        }
        message_recorder messages;
        dialog_answers answers;
        select(view, wires[0]);
        answers.then([](QDialog& d) { static_cast<win_object_prop&>(d).ok_button->click(); });
        w->actions_wire_width();
        answers.then_reject();
        w->actions_wire_width();
        QCOMPARE(answers.titles, QStringList({"Wire Properties", "Wire Properties"}));
        QCOMPARE(view->undo_stack.count(), 0);

        select(view, wires[1]);
        select(view, wires[2]);
        answers.then([&](QDialog& d) {
            auto& dialog = static_cast<win_object_prop&>(d);
            QCOMPARE(dialog.object, wires[0]);
            QCOMPARE(dialog.pen_width_input->value, 1000);
            dialog.ok_button->click();
        });
        w->actions_wire_width();
        QCOMPARE(view->undo_stack.count(), 1);
        QCOMPARE(view->undo_stack.text(0), QStringLiteral("Wire Width"));
        QCOMPARE(widths(wires), QList<double>({1000, 1000, 1000}));
        CHECK_DOCUMENT(view);
        undo_step(view);
        QCOMPARE(widths(wires), QList<double>({1000, 1200, 1400}));
        redo_step(view);
        QCOMPARE(widths(wires), QList<double>({1000, 1000, 1000}));
        CHECK_DOCUMENT(view);
    }

    // While routing, the width goes straight into the segment under the cursor: nothing
    // to undo. With nothing routed and nothing selected there is nothing to open.
    void wire_width_while_routing()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        measure_unit = 2; // the window took the stored unit
        myGraphicsView* view = active_view;
        message_recorder messages;
        dialog_answers answers;
        w->actions_wire_width();
        QVERIFY(answers.titles.isEmpty());

        view->view_set_mode(TOOL_CONNECTION);
        view->pending_wire = new object_data(OBJ_WIRE);
        view->pending_wire->penwidth = 1000;
        view->pending_wire->layerfrom = view->pending_wire->layerto = LAYER_COPPER_TOP;
        w->operation_in_progress = true;
        answers.then([](QDialog& d) {
            auto& dialog = static_cast<win_object_prop&>(d);
            type_into(dialog.pen_width_input->edit, QStringLiteral("30"));
            dialog.ok_button->click();
        });
        w->actions_wire_width();
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted}));
        QVERIFY(w->operation_in_progress);
        QCOMPARE(view->pending_wire->penwidth, 3000.0);
        QCOMPARE(view->undo_stack.count(), 0);
        view->view_cancel();
        QVERIFY(!view->pending_wire);
    }

    // The pad under the component-edit menu: a changed page is one "Change Pad
    // Properties" step; in a project its number stays the footprint's.
    void pad_properties_of_component_editing()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        measure_unit = 2; // the window took the stored unit
        myGraphicsView* view = active_view;
        myComponent* part = add_component(view, OBJ_PAD, LAYER_COPPER_TOP);
        object_data* pad = part->objects.first();
        pad->number = 1;
        pad->width = pad->height = 6000;
        pad->drill = 3000;
        pad->layerfrom = LAYER_COPPER_TOP;
        pad->layerto = LAYER_COPPER_BOTTOM;
        pad->update_bounds(active_view, file_type);
        message_recorder messages;
        dialog_answers answers;
        w->edit_component_pad();
        QVERIFY(answers.titles.isEmpty()); // no pad under the menu

        view->edit_pad = pad;
        answers.then([](QDialog& d) {
            auto& dialog = static_cast<win_object_prop&>(d);
            QVERIFY(!dialog.number_edit->isEnabled());
            type_into(dialog.pad_via_input->height_input->edit, QStringLiteral("90"));
            dialog.ok_button->click();
        });
        w->edit_component_pad();
        QCOMPARE(answers.titles, QStringList({"Pad Properties"}));
        QCOMPARE(view->undo_stack.count(), 1);
        QCOMPARE(view->undo_stack.text(0), QStringLiteral("Change Pad Properties"));
        QCOMPARE(pad->height, 9000);
        QCOMPARE(pad->width, 6000);
        QCOMPARE(pad->number, 1);
        CHECK_DOCUMENT(view);
        undo_step(view);
        QCOMPARE(pad->height, 6000);
        CHECK_DOCUMENT(view);
    }

    // A width typed for one wire is one "Wire Width" step, undone whole.
    void a_wire_width_change_is_one_step()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        measure_unit = 2; // the window took the stored unit
        myGraphicsView* view = active_view;
        object_data* wire = add_wire(view, LAYER_COPPER_TOP);
        wire->penwidth = 1000;
        wire->update_bounds(active_view, file_type);
        select(view, wire);
        dialog_answers answers;
        answers.then([](QDialog& d) {
            auto& dialog = static_cast<win_object_prop&>(d);
            type_into(dialog.pen_width_input->edit, QStringLiteral("25"));
            QTest::keyClick(dialog.pen_width_input->edit, Qt::Key_Return);
        });
        w->actions_wire_width();
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted}));
        QCOMPARE(view->undo_stack.count(), 1);
        QCOMPARE(view->undo_stack.text(0), QStringLiteral("Wire Width"));
        QCOMPARE(wire->penwidth, 2500.0);
        CHECK_DOCUMENT(view);
        undo_step(view);
        QCOMPARE(wire->penwidth, 1000.0);
        CHECK_DOCUMENT(view);
        redo_step(view);
        QCOMPARE(wire->penwidth, 2500.0);
    }

    // Properties opens nothing for an object and a component together, nor for nothing.
    void properties_of_a_mixed_selection_opens_nothing()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        myGraphicsView* view = active_view;
        dialog_answers answers;
        w->edit_properties();
        select(view, add_wire(view, LAYER_COPPER_TOP));
        select(view, add_component(view, OBJ_PAD, LAYER_COPPER_TOP));
        w->edit_properties();
        QVERIFY(answers.titles.isEmpty());
        QCOMPARE(view->undo_stack.count(), 0);
    }

    // One selected gate of a two-gate part: an accepted change is one "Change Component
    // Properties" step of its own that reaches the other gate on the other sheet; undo
    // gives both back. An accept without a change pushes nothing.
    void component_properties_reach_every_gate()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC});
        myGraphicsView* first = tab_view(w.window, 0);
        myGraphicsView* second = tab_view(w.window, 1);
        document_fixture a(first, first->scene);
        document_fixture b(second, second->scene);
        myComponent* gate_a = a.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
        myComponent* gate_b = b.component(QStringLiteral("U"), QStringLiteral("U1"), QStringLiteral("LM358"));
        for (myComponent* g : {gate_a, gate_b}) {
            g->partcount = 2;
            g->idstamp = 3;
        }
        gate_b->part = 2;
        bound_all(first);
        bound_all(second);
        w->document_tabs->setCurrentIndex(1);
        select(second, gate_b);

        dialog_answers answers;
        answers.then([](QDialog& d) { d.accept(); });
        answers.then([&](QDialog& d) {
            auto& dialog = static_cast<win_component_prop&>(d);
            QCOMPARE(dialog.component, gate_b);
            QVERIFY(!dialog.library_mode);
            QVERIFY(dialog.value_edit);
            dialog.value_edit->setText(QStringLiteral("TL072"));
            d.accept();
        });
        w->edit_properties();
        QCOMPARE(second->undo_stack.count(), 0);
        w->edit_properties();
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted, QDialog::Accepted}));
        QCOMPARE(second->undo_stack.count(), 1);
        QCOMPARE(second->undo_stack.text(0), QStringLiteral("Change Component Properties"));
        QCOMPARE(second->undo_stack.command(0)->childCount(), 0);
        QCOMPARE(gate_b->value, QStringLiteral("TL072"));
        QCOMPARE(gate_a->value, QStringLiteral("TL072"));
        CHECK_DOCUMENT(second);
        undo_step(second);
        QCOMPARE(gate_b->value, QStringLiteral("LM358"));
        QCOMPARE(gate_a->value, QStringLiteral("LM358"));
        CHECK_DOCUMENT(second);
        CHECK_DOCUMENT(first);
    }

    // A power port turned upwards and renamed through Properties keeps its direction.
    void a_renamed_power_port_keeps_its_direction()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* view = active_view;
        document_fixture doc(view, view->scene);
        object_data* power = doc.terminal(OBJ_POWER, doc.node(0, 0), QStringLiteral("VCC"));
        power->textposition = POS_TOP;
        bound_all(view);
        select(view, power);
        dialog_answers answers;
        answers.then([](QDialog& d) {
            auto& dialog = static_cast<win_object_prop&>(d);
            type_into(dialog.text_edit, QStringLiteral("VDD"));
            QTest::keyClick(dialog.text_edit, Qt::Key_Return);
        });
        w->edit_properties();
        QCOMPARE(view->undo_stack.count(), 1);
        QCOMPARE(view->undo_stack.text(0), QStringLiteral("Change Object Properties"));
        QCOMPARE(power->text, QStringLiteral("VDD"));
        QCOMPARE(power->textposition, POS_TOP);
        CHECK_DOCUMENT(view);
    }
};

OSTREL_TEST_MAIN(test_win_main_properties)
#include "test_win_main_properties.moc"
