// Opening a project sets the window up once, for the complete file, instead of once per
// document read. What the user then sees must be exactly what setting it up per
// document gave: the same tabs, the same current document and menus, and every view
// fitted to its objects at the size it is shown in. And a project of many documents
// opens in time that grows with its size, not faster.
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_texts.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "app/win_main_read_target.h"
#include "editor/view.h"
#include "files/container.h"
#include "files/xml_reader.h"
#include "model/scene.h"

#include <QAction>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace ostrel_test;

namespace {

const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QByteArray sheet(const QByteArray& name, const QByteArray& lines)
{
    return "  <document name=\"" + name +
           "\" type=\"sch\" pagewidth=\"1169289\" pageheight=\"826770\" organization=\"\" title=\"\" "
           "docnum=\"\" rev=\"\" date=\"\">\n" +
           lines + "  </document>\n";
}

QByteArray board(const QByteArray& lines)
{
    return "  <document name=\"Board\" type=\"pcb\" origin=\"0,0\">\n" + lines + "  </document>\n";
}

QByteArray info(const QByteArray& name)
{
    return "  <document name=\"" + name + "\" type=\"txt\" html=\"&lt;p&gt;notes&lt;/p&gt;\">\n  </document>\n";
}

QByteArray rectangle(int x, int y, int w, int h, const char* layer = "Normal", const char* pen = "Normal")
{
    return "    <rectangle layer=\"" + QByteArray(layer) + "\" point1=\"" + QByteArray::number(x) + "," +
           QByteArray::number(y) + "\" penwidth=\"" + pen + "\" width=\"" + QByteArray::number(w) +
           "\" height=\"" + QByteArray::number(h) + "\" fillpolygon=\"N\" />\n";
}

QByteArray project(const QByteArray& documents)
{
    return declaration + QByteArray("<!DOCTYPE ostrelproject>\n<ostrelproject version=\"1.4.6\">\n") + documents +
           "</ostrelproject>\n";
}

QString write_packed(const QString& path, const QByteArray& xml)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(container_pack(xml));
    return path;
}

// What the window shows of the open project.
struct shown_project
{
    QStringList tabs;
    int current_tab = -1;
    int active_view_index = -1;
    int active_editor_index = -1;
    QStringList menus;
    bool undo_enabled = false;
    QString undo_text;
    QList<QList<qreal>> views; // per view: the matrix and where it is scrolled to

    static shown_project of(win_main* w)
    {
        shown_project s;
        s.tabs = tab_texts(w);
        s.current_tab = w->document_tabs->currentIndex();
        s.active_view_index = graphic_views.indexOf(active_view);
        s.active_editor_index = info_editors.indexOf(active_editor);
        s.menus = menu_bar_titles(w);
        s.undo_enabled = w->action_undo->isEnabled();
        s.undo_text = w->action_undo->text();
        for (myGraphicsView* v : graphic_views) {
            const QTransform t = v->transform();
            s.views.append({t.m11(), t.m22(), t.dx(), t.dy(), qreal(v->horizontalScrollBar()->value()),
                            qreal(v->verticalScrollBar()->value()), qreal(v->viewport()->width()),
                            qreal(v->viewport()->height())});
        }
        return s;
    }
    bool operator==(const shown_project& o) const
    {
        return tabs == o.tabs && current_tab == o.current_tab && active_view_index == o.active_view_index &&
               active_editor_index == o.active_editor_index && menus == o.menus && undo_enabled == o.undo_enabled &&
               undo_text == o.undo_text && views == o.views;
    }
};

char* toString(const shown_project& s)
{
    QStringList views;
    for (const QList<qreal>& v : s.views) {
        QStringList numbers;
        for (qreal n : v) numbers << QString::number(n, 'g', 8);
        views << numbers.join(QLatin1Char(' '));
    }
    return QTest::toString(QStringLiteral("tabs %1, current %2, view %3, editor %4, menus %5, undo %6 %7, views [%8]")
                               .arg(s.tabs.join(QLatin1Char('|')))
                               .arg(s.current_tab)
                               .arg(s.active_view_index)
                               .arg(s.active_editor_index)
                               .arg(s.menus.join(QLatin1Char('|')))
                               .arg(s.undo_enabled)
                               .arg(s.undo_text, views.join(QStringLiteral("; "))));
}

void show_window(win_main* w)
{
    w->resize(1100, 760);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

// A project of that many empty sheets as opened: a tab for each, the last named as its
// number, nothing modified.
void check_sheets_opened(win_main* w, bool opened, int sheets)
{
    QVERIFY(opened);
    QCOMPARE(w->document_tabs->count(), sheets);
    QCOMPARE(tab_texts(w).last(), QStringLiteral("Sheet %1").arg(sheets));
    QVERIFY(!w->isWindowModified());
}

} // namespace

class test_opening_projects : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init() { reset_program_state(); }

    void the_window_shows_what_a_setup_per_document_showed_data()
    {
        QTest::addColumn<QByteArray>("documents");
        QTest::newRow("sheets and a board") << sheet("Wide", rectangle(-900000, -100000, 1800000, 200000)) +
                                                   sheet("Empty", QByteArray()) +
                                                   board(rectangle(1000, 2000, 30000, 90000, "Board", "500")) +
                                                   sheet("Tall", rectangle(0, -800000, 10000, 1600000)) + info("Notes");
        QTest::newRow("an Info document first") << info("Notes") + sheet("S", rectangle(5000, 5000, 40000, 20000)) +
                                                       board(QByteArray()) + info("More");
        QTest::newRow("a board first") << board(rectangle(-3000, -3000, 6000, 6000, "Board", "500")) +
                                              sheet("S", rectangle(0, 0, 700000, 500000));
    }

    void the_window_shows_what_a_setup_per_document_showed()
    {
        QFETCH(QByteArray, documents);
        const QString path = write_packed(dir.filePath(QStringLiteral("setup.osp")), project(documents));
        message_recorder messages;

        shown_project per_document, opened, per_document_later, opened_later;
        {
            // Read with the window set up for every document as it comes.
            test_window w;
            show_window(w.window);
            QVERIFY(xml_sax_handler(window_target()).load(path, false));
            w->document_tabs->setUpdatesEnabled(true);
            per_document = shown_project::of(w.window);
            QApplication::processEvents();
            per_document_later = shown_project::of(w.window);
            w->close_all_documents();
        }
        reset_program_state();
        {
            test_window w;
            show_window(w.window);
            QVERIFY(w->open_file(path));
            QVERIFY(!w->building_file);
            opened = shown_project::of(w.window);
            QApplication::processEvents();
            opened_later = shown_project::of(w.window);
            if (QByteArray(QTest::currentDataTag()) == "sheets and a board")
                w->grab().save(artifact_path(QStringLiteral("opened_project.png")));
            QVERIFY(w->document_tabs->isVisible());
            QVERIFY(w->document_tabs->updatesEnabled());
            w->close_all_documents();
        }
        QCOMPARE(messages.count(), 0);
        // One difference is meant: when the first document is an Info document, the
        // setup per document left the last document added showing while the text
        // commands worked on the first; now the first is the one shown.
        if (documents.startsWith("  <document name=\"Notes\" type=\"txt\"")) {
            QCOMPARE(opened.current_tab, 0);
            QCOMPARE(opened.active_editor_index, 0);
            QVERIFY(per_document.current_tab != 0);
            per_document.current_tab = per_document_later.current_tab = 0;
        }
        QCOMPARE(opened, per_document);
        QCOMPARE(opened_later, per_document_later);
    }

    // Hundreds of sheets open whole, each in its tab, the first current. How long it
    // takes is bench_file_loads's figure ("sheets"): a test that times itself fails on a
    // loaded machine.
    void many_documents_open()
    {
        const int sheets = 900;
        QByteArray documents;
        for (int i = 1; i <= sheets; ++i) documents += sheet("Sheet " + QByteArray::number(i), QByteArray());
        const QString path = write_packed(dir.filePath(QStringLiteral("sheets_%1.osp").arg(sheets)), project(documents));
        test_window w;
        show_window(w.window);
        const bool opened = w->open_file(path);
        check_sheets_opened(w.window, opened, sheets);
        w->close_all_documents();
    }
};

OSTREL_TEST_MAIN(test_opening_projects)
#include "test_opening_projects.moc"
