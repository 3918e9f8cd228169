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

#include <QCheckBox>
#include <QPushButton>

namespace {

// A program with one board and no window, as its views see it.
class board_editor_host final : public editor_host
{
public:
    QList<myGraphicsView*> views;
    qint32 part_ids = 0;
    bool running = false;
    bool detached = false;

    quint8 file_kind() const override { return FILE_PROJECT; }
    myGraphicsView* current_view() const override { return views.value(0); }
    current_document make_current(myGraphicsView*) override { return {}; }
    void restore_current(const current_document&) override {}
    const QList<myGraphicsView*>& graphic_views() const override { return views; }
    const QList<myGraphicsView*>& schematic_views() const override { return no_views; }
    myGraphicsView* board_view() const override { return views.value(0); }
    myGraphicsView* part_preview_view() const override { return nullptr; }
    qint32& max_part_id() override { return part_ids; }
    quint8 length_unit() const override { return measure_unit; }
    bool y_axis_up() const override { return y_axis_is_up != 0; }

    bool has_window() const override { return false; }
    bool operation_in_progress() const override { return running; }
    void set_operation_in_progress(bool on) override { running = on; }
    bool move_detached() const override { return detached; }
    void set_move_detached(bool on) override { detached = on; }
    quint8 last_tool(bool) const override { return 0; }
    void set_last_tool(bool, quint8) override {}
    hit_candidate_lists* hit_candidates() override { return nullptr; }
    void clear_hit_candidates() override {}
    void add_hit_candidate(object_data*) override {}
    int hit_candidate_count() const override { return 0; }
    void toggle_hit_candidate() override {}
    void cycle_hit_candidates() override {}
    void watch_undo_stack(QUndoStack&) override {}
    QMenu* menu(editor_menu) override { return nullptr; }
    void check_tool_action(quint8) override {}
    QString tool_action_text(quint8) override { return QString(); }
    void clear_status_message() override {}
    QLabel* coordinate_label(int) override { return nullptr; }
    void show_zoom_percent() override {}
    void selection_changed() override {}
    int current_document_kind() override { return 1; }
    void update_modified_marks() override {}
    void mark_file_modified() override {}
    void end_running_operation() override {}
    void line_exit() override {}
    void rebuild_board_nets() override {}
    void rebuild_ratsnest() override {}
    void part_update_all(myComponent*) override {}
    void warning(const QString&, const QString&) override {}
    int question(const QString&, const QString&, const QStringList&, int default_button, int,
                 QMessageBox::Icon) override
    {
        return default_button;
    }
    bool edit_object_properties(object_data*, const QString&, object_prop_result&) override { return false; }

private:
    QList<myGraphicsView*> no_views;
};

// The same program as its dialogs see it: the board is the current document; what the
// dialogs tell the window is counted.
class board_dialog_host final : public dialog_host
{
public:
    myGraphicsView* view = nullptr;
    QList<myGraphicsView*> views;
    int layer_changes = 0;

    quint8 file_kind() const override { return FILE_PROJECT; }
    myGraphicsView* current_view() const override { return view; }
    myGraphicsScene* current_scene() const override { return view ? view->scene : nullptr; }
    QTextEdit* current_info_editor() const override { return nullptr; }
    const QList<myGraphicsView*>& graphic_views() const override { return views; }
    const QList<myGraphicsView*>& schematic_views() const override { return no_views; }
    myGraphicsView* board_view() const override { return view; }
    myGraphicsView* part_preview_view() const override { return nullptr; }
    QString file_path() const override { return QString(); }
    QString file_name() const override { return QString(); }
    QString version_text() const override { return QStringLiteral("1.4.6"); }
    QTabWidget* document_tabs() const override { return nullptr; }
    int document_kind_of(QWidget*) const override { return -1; }
    QString default_document_name(int) override { return QString(); }
    bool document_name_is_free(const QString&, int) override { return false; }
    void add_document(quint8, const QString&) override {}
    void remove_document(int) override {}
    void change_document(int) override {}
    void documents_changed() override {}
    QWidget* window() const override { return nullptr; }
    QString action_text(dialog_title_action) const override { return QString(); }
    void set_operation_in_progress(bool) override {}
    void layer_flags_changed() override { ++layer_changes; }
    QString output_folder() const override { return QString(); }
    void set_output_folder(const QString&) override {}
    const unplaced_gate_lists* unplaced_gates() const override { return nullptr; }
    void set_part_count(int) override {}
    bool read_glyph_file(const QString&, glyph_data&, bool) override { return false; }
    bool write_glyph_file(const QString&, const glyph_data&) override { return false; }
    QHash<int, glyph_data*>* glyph_font() override { return nullptr; }
    bool load_part_file(const QString&, quint8, bool) override { return false; }
    bool load_part_preview(const QString&, QLabel*, quint8, bool) override { return false; }
    read_target& file_reader_target() override { return dialogs_host_before->file_reader_target(); }

    dialog_host* dialogs_host_before = nullptr;

private:
    QList<myGraphicsView*> no_views;
};

} // namespace

class test_dialogs_without_window : public QObject
{
    Q_OBJECT

    board_editor_host editor;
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
