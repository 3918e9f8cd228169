// The documents of the open file: created registered before their tab can report them,
// torn down without a signal reaching a half-deleted view, and nothing left after
// closing all.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>
#include <QUndoCommand>

using namespace ostrel_test;

namespace {

// Notes, as the undo stack deletes it, whether its document's scene was still there.
struct probe_command : QUndoCommand
{
    myGraphicsView* view;
    bool* scene_alive;
    probe_command(myGraphicsView* v, bool* alive)
        : QUndoCommand(QStringLiteral("probe")), view(v), scene_alive(alive)
    {
    }
    ~probe_command() override { *scene_alive = view->scene && view->scene->object_count() == 1; }
};

} // namespace

class test_win_main_documents : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void a_project_document_is_listed_before_its_tab_reports_it()
    {
        test_window w;
        file_type = FILE_PROJECT;
        QList<int> kinds_seen;
        w->add_document(0, QStringLiteral("Sheet 1"));
        connect(w->document_tabs, &QTabWidget::currentChanged, w.window,
                [&](int index) { kinds_seen << w->document_kind_of(w->document_tabs->widget(index)); });
        w->add_document(1, QStringLiteral("Board 1"));
        w->add_document(2, QStringLiteral("Info 1"));
        QCOMPARE(kinds_seen, QList<int>({1, 2}));
        QCOMPARE(w->document_tabs->count(), 3);
        QCOMPARE(w->document_tabs->tabText(1), QStringLiteral("Board 1"));
        QCOMPARE(w->centralWidget(), static_cast<QWidget*>(w->document_tabs));
        QCOMPARE(schematic_views.size(), 1);
        QCOMPARE(graphic_views.size(), 2);
        QCOMPARE(active_view, board_view);
        QCOMPARE(active_scene, board_view->scene);
        QCOMPARE(active_editor, info_editors.first());
        QCOMPARE(active_editor->objectName(), QStringLiteral("Info 1"));
        QCOMPARE(active_editor->currentFont().family(), QStringLiteral("Arial"));
        QCOMPARE(active_editor->currentFont().pointSize(), 12);
        QCOMPARE(w->document_kind_of(schematic_views.first()), 0);
        QCOMPARE(w->document_kind_of(w->document_tabs), -1);
        QCOMPARE(w->document_kind_of(nullptr), -1);
    }

    void closing_all_leaves_nothing_and_reaches_no_half_deleted_view()
    {
        test_window w;
        const live_counts before = live_now();
        file_type = FILE_PROJECT;
        w->add_document(0, QStringLiteral("Sheet 1"));
        myGraphicsView* sheet = active_view;
        document_fixture d(active_view, active_scene);
        d.wire(d.node(0, 0), d.node(100, 0), 2, 1000);
        bool scene_alive = false;
        int signals_after_close = 0;
        connect(&sheet->undo_stack, &QUndoStack::canUndoChanged, w.window,
                [&](bool) { ++signals_after_close; });
        sheet->undo_stack.push(new probe_command(sheet, &scene_alive));
        signals_after_close = 0;
        w->add_document(2, QStringLiteral("Info 1"));
        w->add_document(1, QStringLiteral("Board 1"));

        w->close_all_documents();
        QVERIFY(scene_alive);
        QCOMPARE(signals_after_close, 0);
        QVERIFY(!w->document_tabs);
        QVERIFY(!w->centralWidget());
        QVERIFY(schematic_views.isEmpty() && graphic_views.isEmpty() && info_editors.isEmpty());
        QVERIFY(!board_view && !active_view && !active_scene && !active_editor);
        QCOMPARE(file_type, quint8(FILE_NONE));
        QCOMPARE(live_now(), before);
    }

    void a_library_file_has_one_view_and_no_tabs()
    {
        test_window w;
        file_type = FILE_SYMBOL;
        w->add_document(2, QStringLiteral("ignored"));
        QVERIFY(info_editors.isEmpty());
        w->add_document(0, QStringLiteral("U***"));
        QVERIFY(!w->document_tabs);
        QCOMPARE(w->centralWidget(), static_cast<QWidget*>(active_view));
        QCOMPARE(schematic_views, QList<myGraphicsView*>({active_view}));
        QVERIFY(active_view->library_component);

        w->part_count = 1;
        w->menu_part_update();
        QCOMPARE(w->part_menu->actions().size(), 1);
        QCOMPARE(w->part_menu->actions().first()->text(), QStringLiteral("A"));
        QVERIFY(!w->part_menu->isEnabled());
        QCOMPARE(active_view->library_component->part, 1);

        w->close_all_documents();
        QVERIFY(!w->centralWidget());
        QVERIFY(graphic_views.isEmpty());
    }
};

OSTREL_TEST_MAIN(test_win_main_documents)
#include "test_win_main_documents.moc"
