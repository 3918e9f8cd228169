// The documents of the open file: created registered before their tab can report them,
// torn down without a signal reaching a half-deleted view, and nothing left after
// closing all. Many documents added in a row end as they would one by one, and closing
// and adding them take time that grows with their number, not faster.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "files/container.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/scene.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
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

// What the window shows of a project's documents, and what the next command finds of
// them.
struct shown_documents
{
    QStringList tabs;
    int current_tab = -1;
    int active_view_index = -1;
    int active_editor_index = -1;
    int focus_tab = -1; // whose page holds the keyboard focus
    QStringList menus;
    bool undo_enabled = false;
    QString undo_text;
    bool modified = false;
    bool tabs_visible = false;
    bool tabs_painting = false;
    bool scroll_buttons = false;
    bool current_tab_in_view = false; // the tab bar shows the current tab
    QList<int> pages_visible;
    QList<QList<qreal>> views; // per view: matrix, scroll, viewport and page geometry

    static shown_documents of(win_main* w)
    {
        shown_documents s;
        QTabWidget* tabs = w->document_tabs;
        s.tabs = tab_texts(w);
        s.current_tab = tabs->currentIndex();
        s.active_view_index = graphic_views.indexOf(active_view);
        s.active_editor_index = info_editors.indexOf(active_editor);
        QWidget* focus = QApplication::focusWidget();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            QWidget* page = tabs->widget(tab);
            if (focus && (focus == page || page->isAncestorOf(focus))) s.focus_tab = tab;
            if (page->isVisible()) s.pages_visible << tab;
        }
        s.menus = menu_bar_titles(w);
        s.undo_enabled = w->action_undo->isEnabled();
        s.undo_text = w->action_undo->text();
        s.modified = w->isWindowModified();
        s.tabs_visible = tabs->isVisible();
        s.tabs_painting = tabs->updatesEnabled();
        s.scroll_buttons = tabs->tabBar()->usesScrollButtons();
        s.current_tab_in_view = tabs->tabBar()->rect().contains(tabs->tabBar()->tabRect(s.current_tab));
        for (myGraphicsView* v : graphic_views) {
            const QTransform t = v->transform();
            const QRect page = v->geometry();
            s.views.append({t.m11(), t.dx(), t.dy(), qreal(v->horizontalScrollBar()->value()),
                            qreal(v->verticalScrollBar()->value()),
                            qreal(v->horizontalScrollBar()->isVisible()), qreal(v->viewport()->width()),
                            qreal(v->viewport()->height()), qreal(page.x()), qreal(page.y()),
                            qreal(page.width()), qreal(page.height())});
        }
        return s;
    }
    bool operator==(const shown_documents& o) const
    {
        return tabs == o.tabs && current_tab == o.current_tab && active_view_index == o.active_view_index &&
               active_editor_index == o.active_editor_index && focus_tab == o.focus_tab && menus == o.menus &&
               undo_enabled == o.undo_enabled && undo_text == o.undo_text && modified == o.modified &&
               tabs_visible == o.tabs_visible && tabs_painting == o.tabs_painting &&
               scroll_buttons == o.scroll_buttons && current_tab_in_view == o.current_tab_in_view &&
               pages_visible == o.pages_visible && views == o.views;
    }
};

char* toString(const shown_documents& s)
{
    QStringList views;
    for (const QList<qreal>& v : s.views) {
        QStringList numbers;
        for (qreal n : v) numbers << QString::number(n, 'g', 8);
        views << numbers.join(QLatin1Char(' '));
    }
    return qstrdup(qPrintable(
        QStringLiteral(
            "tabs %1, current %2, view %3, editor %4, focus in tab %5, menus %6, undo %7 %8, modified %9, "
            "tabs visible %10 painting %11 scroll buttons %12 current in view %13, pages shown %14, "
            "views [%15]")
            .arg(s.tabs.join(QLatin1Char('|')))
            .arg(s.current_tab)
            .arg(s.active_view_index)
            .arg(s.active_editor_index)
            .arg(s.focus_tab)
            .arg(s.menus.join(QLatin1Char('|')))
            .arg(s.undo_enabled)
            .arg(s.undo_text)
            .arg(s.modified)
            .arg(s.tabs_visible)
            .arg(s.tabs_painting)
            .arg(s.scroll_buttons)
            .arg(s.current_tab_in_view)
            .arg(QString::number(s.pages_visible.size()), views.join(QStringLiteral("; ")))));
}

void show_window(win_main* w)
{
    w->resize(1100, 760);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

QByteArray empty_sheets(int sheets)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ostrelproject>\n"
                     "<ostrelproject version=\"1.4.6\">\n";
    for (int i = 1; i <= sheets; ++i)
        xml += "  <document name=\"Sheet " + QByteArray::number(i) +
               "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
               "docnum=\"\" rev=\"\" date=\"\">\n  </document>\n";
    return xml + "</ostrelproject>\n";
}

} // namespace

class test_win_main_documents : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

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

    // Documents added one after another with nothing painted between them end, once the
    // event loop has run, as documents added one at a time do: the same tabs, current
    // document, menus, marks and keyboard focus, every view fitted at the size of its
    // page, the tab bar showing the current tab.
    void adds_in_a_row_end_as_adds_one_by_one_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QList<int> sheets;
        for (int i = 0; i < 24; ++i) sheets << DOCUMENT_SCHEMATIC;
        QTest::newRow("sheets") << sheets;
        QList<int> mixed = sheets;
        mixed[3] = DOCUMENT_INFO;
        mixed[12] = DOCUMENT_BOARD;
        mixed[15] = DOCUMENT_INFO;
        QTest::newRow("a board and Info documents among sheets") << mixed;
        QList<int> info_last = sheets;
        info_last.last() = DOCUMENT_INFO;
        QTest::newRow("an Info document last") << info_last;
        QTest::newRow("a few, none waits") << sheets.mid(0, 5);
    }
    void adds_in_a_row_end_as_adds_one_by_one()
    {
        QFETCH(QList<int>, kinds);
        shown_documents one_by_one, in_a_row;
        QStringList menus_at_once;
        int current_at_once = -1;
        for (const bool row : {false, true}) {
            reset_program_state();
            const live_counts before = live_now();
            {
                test_window w;
                show_window(w.window);
                open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_INFO});
                edit(tab_view(w.window, 0));
                QApplication::processEvents();
                for (int i = 0; i < kinds.size(); ++i) {
                    w->add_document(quint8(kinds[i]), QStringLiteral("Added %1").arg(i + 1));
                    if (!row) QApplication::processEvents();
                }
                if (row) {
                    // What the next command finds is there at once.
                    current_at_once = w->document_tabs->currentIndex();
                    menus_at_once = menu_bar_titles(w.window);
                    QCOMPARE(w->document_tabs->count(), kinds.size() + 2);
                    QCOMPARE(active_view, graphic_views.last());
                }
                QApplication::processEvents();
                (row ? in_a_row : one_by_one) = shown_documents::of(w.window);
                if (row && QByteArray(QTest::currentDataTag()) == "a board and Info documents among sheets")
                    QVERIFY(w->grab().save(artifact_path(QStringLiteral("documents_added_in_a_row.png"))));
                w->close_all_documents();
            }
            QCOMPARE(live_now(), before);
        }
        QCOMPARE(in_a_row, one_by_one);
        QCOMPARE(current_at_once, one_by_one.current_tab);
        QCOMPARE(menus_at_once, one_by_one.menus);
        QCOMPARE(one_by_one.current_tab, kinds.size() + 1);
        QVERIFY(one_by_one.tabs_visible && one_by_one.tabs_painting &&
                one_by_one.focus_tab == one_by_one.current_tab);
    }

    // Closing a project of many sheets with the last one current, and adding many sheets
    // one by one, with the window shown. How long they take is bench_document_tabs's
    // figure: a test that times itself fails on a loaded machine.
    void closing_and_adding_many_documents()
    {
        const int sheets = 800;
        const QString path = dir.filePath(QStringLiteral("sheets_%1.osp").arg(sheets));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(container_pack(empty_sheets(sheets)));
        }
        test_window w;
        show_window(w.window);
        QVERIFY(w->open_file(path));
        // The user looks at the last sheet.
        w->document_tabs->setCurrentIndex(sheets - 1);
        QApplication::processEvents();
        w->close_all_documents();
        QApplication::processEvents();
        QVERIFY(!w->document_tabs && graphic_views.isEmpty());

        w->file_new_prj();
        QApplication::processEvents();
        for (int i = 1; i <= sheets; ++i) w->add_document(DOCUMENT_SCHEMATIC, QStringLiteral("Sheet %1").arg(i));
        QApplication::processEvents();
        QCOMPARE(w->document_tabs->count(), sheets + 3);
        QCOMPARE(w->document_tabs->currentIndex(), sheets + 2);
        QCOMPARE(active_view, graphic_views.last());
        w->close_all_documents();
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
