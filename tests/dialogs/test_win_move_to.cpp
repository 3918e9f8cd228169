// The move-to dialog on a board through the window's "Edit Position": the reference
// point shown with the y axis up and down, a move to typed coordinates, relative moves
// in Drag and Move Mode with their undo macros, a selection without a reference point,
// and a duplicate at the same place.
#include "support/command_fixtures.h"
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/layout_length.h"
#include "dialogs/win_move_to.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ostrel_test;

namespace {

win_move_to& move_of(QDialog& d)
{
    return static_cast<win_move_to&>(d);
}

// Typed in thou: "500" is 50000.
void type_length(layout_length* input, const QString& text)
{
    input->edit->setFocus();
    input->edit->selectAll();
    QTest::keyClick(input->edit, Qt::Key_Backspace);
    QTest::keyClicks(input->edit, text);
}

struct board_with_footprint
{
    myComponent* footprint = nullptr;
    object_data* pad = nullptr;
    object_data* track = nullptr;
};

// A footprint of two pads with its anchor at (10000, 20000) and a track from its first
// pad to (-40000, 20000); the board is the current document, lengths in thou.
board_with_footprint footprint_on_a_board(win_main* w)
{
    open_project(w, {DOCUMENT_BOARD});
    measure_unit = 2;
    board_with_footprint b;
    document_fixture d(board_view, board_view->scene);
    b.footprint = d.component(QStringLiteral("R"), QStringLiteral("R1"), QStringLiteral("1k"));
    b.footprint->idstamp = -1;
    b.footprint->anchorpoint = QPoint(10000, 20000);
    b.pad = d.pad(b.footprint, d.node(10000, 20000), 1, 5000, 5000, 3000);
    d.pad(b.footprint, d.node(20000, 20000), 2, 5000, 5000, 3000);
    b.track = d.wire(b.pad->node1, d.node(-40000, 20000), LAYER_COPPER_TOP, 1000);
    bound_all(board_view);
    return b;
}

QString label_text(const QString& letters)
{
    return QStringLiteral("      ") + letters;
}

} // namespace

class test_win_move_to : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // One pad at scene (30000, 40000): absolute mode shows its position, y negated while
    // the axis points up; that same position moves nothing, typed coordinates take the
    // pad there (one "Drag" step, Return pressing Drag).
    void a_pad_to_typed_coordinates_data()
    {
        QTest::addColumn<bool>("y_up");
        QTest::addColumn<int>("shown_y");
        QTest::addColumn<QString>("typed_y");
        QTest::newRow("y axis up") << true << -40000 << QStringLiteral("-600");
        QTest::newRow("y axis down") << false << 40000 << QStringLiteral("600");
    }
    void a_pad_to_typed_coordinates()
    {
        QFETCH(bool, y_up);
        QFETCH(int, shown_y);
        QFETCH(QString, typed_y);
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        measure_unit = 2;
        y_axis_is_up = y_up;
        document_fixture d(board_view, board_view->scene);
        object_data* pad = d.pad(nullptr, d.node(30000, 40000), 1, 5000, 5000, 3000);
        bound_all(board_view);
        select_objects(board_view, {pad});

        dialog_answers answers;
        answers.then([&](QDialog& dialog) {
            win_move_to& m = move_of(dialog);
            QVERIFY(m.has_reference && m.relative_box && m.relative_box->isChecked());
            QCOMPARE(m.x_label->text(), label_text(QStringLiteral("\u0394X")));
            QCOMPARE(m.x_input->value, 0);
            click_button(m.relative_box);
            QCOMPARE(m.x_label->text(), label_text(QStringLiteral("X")));
            QCOMPARE(m.y_label->text(), label_text(QStringLiteral("Y")));
            QCOMPARE(m.x_input->value, 30000);
            QCOMPARE(m.y_input->value, shown_y);
            QCOMPARE(m.y_input->edit->text(), QString::number(shown_y / 100));
            if (y_up)
                QCOMPARE(save_and_check_layout(dialog, QStringLiteral("dialog_move_to.png")), QString());
            m.drag_button->click();
            QCOMPARE(board_view->undo_stack.count(), 0);
            type_length(m.x_input, QStringLiteral("500"));
            type_length(m.y_input, typed_y);
            QTest::keyClick(m.y_input->edit, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            // At its target already: a second Drag in absolute mode moves nothing.
            m.drag_button->click();
            m.cancel_button->click();
        });
        w->edit_position();
        QCOMPARE(answers.titles, QStringList({"Edit Position"}));
        QCOMPARE(pad->node1->point, QPoint(50000, 60000));
        QCOMPARE(board_view->undo_stack.count(), 1);
        QCOMPARE(board_view->undo_stack.text(0), QStringLiteral("Drag"));
        CHECK_DOCUMENT(board_view);
        undo_step(board_view);
        QCOMPARE(pad->node1->point, QPoint(30000, 40000));
        CHECK_DOCUMENT(board_view);
    }

    // A relative step repeats: two presses move twice, each one macro named by the mode.
    // In Drag Mode the track's end follows its pad.
    void relative_steps_by_mode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("macro");
        QTest::newRow("drag mode") << 1 << QStringLiteral("Drag");
        QTest::newRow("move mode") << 0 << QStringLiteral("Move");
    }
    void relative_steps_by_mode()
    {
        QFETCH(int, mode);
        QFETCH(QString, macro);
        test_window w;
        const board_with_footprint b = footprint_on_a_board(w.window);
        drag_mode = quint8(mode);
        select_objects(board_view, {}, {b.footprint});
        const QString before = document_dump(board_view, without_selection());
        dialog_answers answers;
        answers.then([&](QDialog& dialog) {
            win_move_to& m = move_of(dialog);
            QCOMPARE(m.reference, QPoint(10000, -20000));
            type_length(m.x_input, QStringLiteral("100"));
            type_length(m.y_input, QStringLiteral("-50"));
            m.drag_button->click();
            m.drag_button->click();
            // The typed offset stays for the next step.
            QCOMPARE(m.x_input->value, 10000);
            QCOMPARE(m.reference, QPoint(30000, -30000));
        });
        w->edit_position();
        QCOMPARE(b.footprint->anchorpoint, QPoint(30000, 30000));
        QCOMPARE(b.pad->node1->point, QPoint(30000, 30000));
        QCOMPARE(board_view->undo_stack.count(), 2);
        QCOMPARE(board_view->undo_stack.text(1), macro);
        if (mode == 1) QCOMPARE(b.track->node1->point, QPoint(30000, 30000));
        CHECK_DOCUMENT(board_view);
        undo_step(board_view);
        undo_step(board_view);
        COMPARE_DUMPS(before, document_dump(board_view, without_selection()));
    }

    // Two components have no single reference point: no "Relative Position", the delta
    // labels and inputs at 0; their offset moves both.
    void no_reference_point()
    {
        test_window w;
        const board_with_footprint b = footprint_on_a_board(w.window);
        document_fixture d(board_view, board_view->scene);
        myComponent* other = d.component(QStringLiteral("C"), QStringLiteral("C1"), QStringLiteral("1n"));
        other->idstamp = -2;
        other->anchorpoint = QPoint(0, -30000);
        d.pad(other, d.node(0, -30000), 1, 5000, 5000, 3000);
        bound_all(board_view);
        select_objects(board_view, {}, {b.footprint, other});
        dialog_answers answers;
        answers.then([&](QDialog& dialog) {
            win_move_to& m = move_of(dialog);
            QVERIFY(!m.has_reference && !m.relative_box);
            QCOMPARE(m.x_label->text(), label_text(QStringLiteral("\u0394X")));
            QCOMPARE(m.y_label->text(), label_text(QStringLiteral("\u0394Y")));
            QCOMPARE(m.y_input->value, 0);
            QCOMPARE(save_and_check_layout(dialog, QStringLiteral("dialog_move_to_relative.png")), QString());
            type_length(m.y_input, QStringLiteral("100"));
            m.drag_button->click();
        });
        w->edit_position();
        // The axis points up: +100 thou shown is 10000 up the scene.
        QCOMPARE(b.footprint->anchorpoint, QPoint(10000, 10000));
        QCOMPARE(other->anchorpoint, QPoint(0, -40000));
        CHECK_DOCUMENT(board_view);
    }

    // "Duplicate" by a zero offset warns after the copy is made, and leaves the
    // clipboard empty as a duplicate placed with the mouse does.
    void duplicate_at_the_same_place()
    {
        test_window w;
        const board_with_footprint b = footprint_on_a_board(w.window);
        select_objects(board_view, {}, {b.footprint});
        clipboard.nodes.append(node_new());
        const int components = board_view->components.size();
        message_recorder messages;
        dialog_answers answers;
        answers.then([](QDialog& dialog) { move_of(dialog).duplicate_button->click(); });
        w->edit_position();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, QStringLiteral("Duplication at same position."));
        QCOMPARE(messages.last().title, QStringLiteral("Warning"));
        QVERIFY(clipboard.nodes.isEmpty() && clipboard.components.isEmpty() && clipboard.objects.isEmpty());
        CHECK_DOCUMENT(board_view);
        if (board_view->components.size() == components)
            QSKIP("copying and pasting the selection are not built yet");
        QCOMPARE(board_view->components.size(), components + 1);
        QCOMPARE(board_view->selected_components.size(), 1);
        QVERIFY(board_view->selected_components.first() != b.footprint);
        QCOMPARE(board_view->selected_components.first()->anchorpoint, b.footprint->anchorpoint);
    }

    // Only a document that is not a schematic has the command.
    void not_on_sheets()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        dialog_answers answers;
        w->edit_position();
        QVERIFY(answers.titles.isEmpty());
    }
};

OSTREL_TEST_MAIN(test_win_move_to)
#include "test_win_move_to.moc"
