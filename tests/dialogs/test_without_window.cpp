// The dialogs on their own: a board view whose editor host and dialog host are no main
// window, edited through the move-to dialog and the layer table. The test links the
// dialogs library without the window's, so it builds only while dialogs/ needs nothing
// of app/.
#include "dialogs/dialog_host.h"
#include "dialogs/display_unit.h"
#include "dialogs/layout_length.h"
#include "dialogs/my_layers.h"
#include "dialogs/win_move_to.h"
#include "editor/commands/commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/live_counter.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/tables.h"
#include "support/document_check.h"
#include "support/test_main.h"
#include "support_editor/windowless_editor_host.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// A program with one board and no window, as its dialogs see it: the board is the
// current document; what the dialogs tell the window is counted.
class board_dialog_host final : public windowless_dialog_host
{
public:
    myGraphicsView* view = nullptr;
    QList<myGraphicsView*> views;
    int layer_changes = 0;
    dialog_host* dialogs_host_before = nullptr;

    quint8 file_kind() const override { return FILE_PROJECT; }
    myGraphicsView* current_view() const override { return view; }
    myGraphicsScene* current_scene() const override { return view ? view->scene : nullptr; }
    const QList<myGraphicsView*>& graphic_views() const override { return views; }
    myGraphicsView* board_view() const override { return view; }
    QString version_text() const override { return QStringLiteral("1.4.6"); }
    void layer_flags_changed() override { ++layer_changes; }
};

} // namespace

class test_dialogs_without_window : public QObject
{
    Q_OBJECT

    ostrel_test::windowless_editor_host editor;
    board_dialog_host host;
    myGraphicsScene* scene = nullptr;
    myGraphicsView* view = nullptr;

    // A via on a node of its own, through the undo stack.
    object_data* add_via(QPoint at)
    {
        node_data* n = node_new();
        n->point = at;
        object_data* via = new object_data(OBJ_VIA);
        via->layerfrom = LAYER_COPPER_TOP;
        via->layerto = LAYER_COPPER_BOTTOM;
        via->point1 = at;
        via->width = via->height = 4000;
        via->drill = 2000;
        via->node1 = n;
        ostrel_test::round_trip(
            view,
            [&] {
                view->undo_stack.beginMacro(QStringLiteral("Via"));
                view->undo_stack.push(new add_node(n));
                view->undo_stack.push(new add_object(via));
                view->undo_stack.endMacro();
            },
            true);
        return via;
    }

private slots:
    void init()
    {
        scene = new myGraphicsScene;
        view = new myGraphicsView(scene, nullptr, false, QStringLiteral("Board 1"), &editor);
        editor.views = {view};
        editor.current = view;
        editor.window = false;
        editor.y_up = true;
        host.view = view;
        host.views = {view};
        host.layer_changes = 0;
        host.dialogs_host_before = set_dialogs_host(&host);
        view->resize(800, 600);
        view->show();
        measure_unit = 0;
        y_axis_is_up = 1;
    }

    void cleanup()
    {
        set_dialogs_host(host.dialogs_host_before);
        editor.views.clear();
        editor.current = nullptr;
        host.view = nullptr;
        host.views.clear();
        delete scene;
        delete view;
        scene = nullptr;
        view = nullptr;
#ifdef OSTREL_LIVE_COUNTERS
        QCOMPARE(live_counter<object_data>::live, 0);
        QCOMPARE(live_counter<node_data>::live, 0);
        QCOMPARE(live_counter<myComponent>::live, 0);
#endif
    }

    // The move-to dialog takes the via of the host's current document as its reference,
    // shown with y up, and moves it to the typed point as one undoable step.
    void move_to_moves_the_current_documents_selection()
    {
        object_data* via = add_via(QPoint(10000, 20000));
        if (QTest::currentTestFailed()) return;
        via->set_selected(1, view);
        QCOMPARE(view->selected_objects.size(), 1);

        win_move_to dialog(nullptr, Qt::Dialog);
        QVERIFY(dialog.has_reference);
        QCOMPARE(dialog.reference, QPoint(10000, -20000));
        QVERIFY(dialog.relative_box);
        dialog.relative_box->setChecked(false);
        dialog.x_input->set_value(30000);
        dialog.y_input->set_value(-50000);
        const int steps = view->undo_stack.count();
        ostrel_test::round_trip(view, [&] { QTest::mouseClick(dialog.drag_button, Qt::LeftButton); });
        QCOMPARE(view->undo_stack.count(), steps + 1);
        QCOMPARE(via->node1->point, QPoint(30000, 50000));
    }

    // The layer table switches the flags of the host's current document, and tells the
    // host when the status bar's layer box has to follow.
    void layer_table_switches_the_current_documents_flags()
    {
        My_Layers layers;
        layers.mode_letter = 'V';
        layers.fill();
        QCOMPARE(host.layer_changes, 1);
        QVERIFY(layers.rowCount() >= 2);
        int other = -1;
        for (int row = 0; row < layers.rowCount(); ++row)
            if (layers.row_layer[row] != view->active_layer) other = row;
        QVERIFY(other >= 0);
        const int layer = layers.row_layer[other];
        const quint8 shown = view->layer_flags[layer].visible;
        layers.toggle_visible(other);
        QCOMPARE(view->layer_flags[layer].visible, quint8(shown ? 0 : 1));
        QCOMPARE(host.layer_changes, 1);
        layers.set_active_layer(other);
        QCOMPARE(int(view->active_layer), layer);
        QCOMPARE(view->layer_flags[layer].visible, quint8(1));
        QCOMPARE(host.layer_changes, 2);

        layers.mode_letter = 'G';
        layers.fill();
        const quint8 written = view->layer_flags[layers.row_layer[0]].gerber;
        layers.toggle_gerber(0);
        QCOMPARE(view->layer_flags[layers.row_layer[0]].gerber, quint8(written ? 0 : 1));
    }
};

OSTREL_TEST_MAIN(test_dialogs_without_window)
#include "test_without_window.moc"
