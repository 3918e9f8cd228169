// The example project and the part library that ship beside the program load through
// the window's own open command without a single message, hold what they promise, and
// are drawn into pictures for people to look at.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/document_kind.h"
#include "model/scene.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextEdit>

using namespace ostrel_test;

namespace {

void picture(win_main* w, myGraphicsView* view, const QString& name)
{
    view->view_zoom_all();
    view->viewport()->repaint();
    QVERIFY(w->grab().save(artifact_path(QStringLiteral("example_%1.png").arg(name)), "PNG"));
}

} // namespace

class test_examples : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void every_shipped_file_opens_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        const struct
        {
            const char* folder;
            const char* pattern;
            int type;
        } places[] = {{"Projects", "*.osp", FILE_PROJECT},
                      {"Library/SDT", "*.ssf", FILE_SYMBOL},
                      {"Library/PCB", "*.pff", FILE_FOOTPRINT}};
        int files = 0;
        for (const auto& place : places) {
            const QDir folder(source_path(QLatin1String(place.folder)));
            for (const QString& name :
                 folder.entryList({QLatin1String(place.pattern)}, QDir::Files, QDir::Name)) {
                QTest::newRow(qPrintable(name)) << folder.filePath(name) << place.type;
                ++files;
            }
        }
        QVERIFY(files >= 10);
    }
    void every_shipped_file_opens()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        test_window w;
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        w->resize(1000, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        message_recorder messages;
        QVERIFY(w->open_file(path));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(int(file_type), type);
        QVERIFY(!w->isWindowModified());
        const QString base = QFileInfo(path).completeBaseName();
        if (type != FILE_PROJECT) {
            QVERIFY(active_view->library_component);
            QVERIFY(active_scene->object_count() > 0);
            QVERIFY(!active_view->nodes.isEmpty() || w->part_count > 1);
            QVERIFY(w->check_anchor_point());
            QCOMPARE(messages.count(), 0);
            picture(w.window, active_view, base);
        }
        vector_font_dir.clear();
    }

    void the_example_project_holds_two_sheets_a_board_and_notes()
    {
        test_window w;
        vector_font_dir = source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        w->resize(1200, 850);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(schematic_views.size(), 2);
        QVERIFY(board_view);
        QCOMPARE(info_editors.size(), 1);
        QVERIFY(info_editors.first()->toPlainText().contains(QStringLiteral("Reference indicator")));
        QCOMPARE(max_part_id, 7);

        int symbols = 0, ports = 0, powers = 0, wires = 0;
        for (const myGraphicsView* sheet : schematic_views) {
            symbols += sheet->components.size();
            ports += count_kind(sheet, OBJ_PORT);
            powers += count_kind(sheet, OBJ_POWER);
            wires += count_kind(sheet, OBJ_WIRE);
        }
        QCOMPARE(symbols, 8); // seven parts, one of them in two gates on two sheets
        QCOMPARE(ports, 2);
        QVERIFY(powers >= 4);
        QVERIFY(wires >= 20);

        QCOMPARE(board_view->components.size(), 7);
        QVERIFY(count_kind(board_view, OBJ_WIRE) >= 15);
        QVERIFY(count_kind(board_view, OBJ_VIA) >= 5);
        QCOMPARE(count_kind(board_view, OBJ_GROUNDPLANE), 1);
        // Every footprint fits its schematic part: pads and pins by number.
        for (const myComponent* footprint : board_view->components) {
            const myComponent* gate = nullptr;
            for (const myGraphicsView* sheet : schematic_views)
                for (const myComponent* c : sheet->components)
                    if (c->idstamp == footprint->idstamp) gate = c;
            QVERIFY2(gate, qPrintable(footprint->name));
            QCOMPARE(gate->name, footprint->name);
            QCOMPARE(gate->footprintlink, footprint->footprintlink);
            QVERIFY2(gate->matches_footprint(footprint), qPrintable(footprint->name));
        }

        for (int tab = 0; tab < 3; ++tab) {
            w->document_tabs->setCurrentIndex(tab);
            picture(w.window, tab_view(w.window, tab), QStringLiteral("project_%1").arg(tab + 1));
        }
        vector_font_dir.clear();
    }

    // The notes guide a new user through menus ("Menu > Command"): every such path names
    // a menu of the window and a command in it, as the menu stands on the board.
    void the_notes_name_commands_that_exist()
    {
        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        const QString notes = info_editors.first()->toPlainText();
        for (int tab = 0; tab < w->document_tabs->count(); ++tab)
            if (w->document_tabs->widget(tab) == board_view) w->document_tabs->setCurrentIndex(tab);
        QCOMPARE(active_view, board_view);
        const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
        int paths = 0, found = 0;
        for (int at = notes.indexOf(QLatin1String(" > ")); at >= 0;
             at = notes.indexOf(QLatin1String(" > "), at + 1))
            ++paths;
        QStringList named;
        for (QAction* entry : w->menuBar()->actions()) {
            QMenu* menu = entry->menu();
            if (!menu || !entry->isVisible()) continue;
            emit menu->aboutToShow();
            const QString title = plain(menu->title());
            for (int at = notes.indexOf(title + QLatin1String(" > ")); at >= 0;
                 at = notes.indexOf(title + QLatin1String(" > "), at + 1)) {
                const QString rest = notes.mid(at + title.size() + 3);
                for (const QAction* command : menu->actions())
                    if (!command->isSeparator() && !command->menu() && command->isVisible() &&
                        !plain(command->text()).isEmpty() && rest.startsWith(plain(command->text()))) {
                        ++found;
                        named << title + QLatin1String(" > ") + plain(command->text());
                        break;
                    }
            }
        }
        QVERIFY(paths >= 1);
        QVERIFY2(found == paths, qPrintable(notes));
        QVERIFY(named.contains(QStringLiteral("Document > Update Netlist")));
    }
};

OSTREL_TEST_MAIN(test_examples)
#include "test_examples.moc"
