// Every file the program writes, byte for byte as it has always been written: the design
// file saved again, and the board's Gerber files of every layer, its Board and Drills
// file, its drill files and the bill of materials, for the example project, the test
// fixtures, the shipped library and generated projects of several sizes. The sizes and
// SHA-1 digests below were taken from the writers that built each text whole in memory
// before it was saved; OSTREL_PRINT_WRITTEN_BYTES=1 prints the table this build writes.
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/large_project.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/output_options.h"
#include "dialogs/win_bill_of_materials.h"
#include "dialogs/win_drill.h"
#include "dialogs/win_gerber.h"
#include "editor/view.h"
#include "files/container.h"
#include "model/document_kind.h"
#include "model/object_data.h"
#include "model/scene.h"
#include "model/tables.h"
#include "outputs/drill_writer.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace ostrel_test;

namespace {

struct written
{
    const char* source; // the data row
    const char* file;   // the file's name as written
    qint64 size;
    const char* sha1;
};

// Taken from the writers as they were before they wrote onto their files as a stream.
const written golden[] = {
#include "written_bytes_golden.inc"
};

// The board tab made current, so that the outputs write its scene; false without one.
bool show_board(win_main* w)
{
    if (!w->document_tabs) return false;
    for (int i = 0; i < w->document_tabs->count(); ++i)
        if (w->document_kind_of(w->document_tabs->widget(i)) == DOCUMENT_BOARD) {
            w->document_tabs->setCurrentIndex(i);
            return active_view && active_scene;
        }
    return false;
}

// A plane whose hatch is one attribute of hundreds of kilobytes in the design file and a
// long run of lines in the Gerber file of its layer.
void add_hatched_plane(myGraphicsScene* scene)
{
    auto* plane = new object_data(OBJ_GROUNDPLANE);
    plane->layerfrom = plane->layerto = LAYER_COPPER_BOTTOM;
    plane->points = {{-400000, -400000}, {400000, -400000}, {400000, 400000}, {-400000, 400000}};
    plane->text = QStringLiteral("GND");
    plane->penwidth = 1000;
    plane->width = 2000;
    plane->shape = PLANE_FULL;
    for (int y = -399000; y < 400000; y += 2000)
        for (int x = -399000; x < 399000; x += 40000) {
            plane->lines.append(QPoint(x, y));
            plane->lines.append(QPoint(x + 33000 - (y / 2000) % 7 * 1000, y));
        }
    scene->insert_object(plane);
    plane->update_bounds(active_view, file_type);
}

bool write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class test_written_bytes : public QObject
{
    Q_OBJECT

    // Writes everything for the source into the folder: the design file as "saved.<ext>"
    // and, for a project with a board, the outputs named from "out".
    void write_everything(win_main* w, const QString& extension, const QString& folder)
    {
        QVERIFY(w->save_file(QDir(folder).filePath(QStringLiteral("saved.") + extension)));
        if (!show_board(w)) return;
        for (int layer = 0; layer < layer_count; ++layer)
            active_view->layer_flags[layer].gerber = layer >= LAYER_BOARD && layer <= LAYER_HELP;
        for (quint8 mode : {quint8(0), quint8(1)}) {
            win_gerber gerber(w, modal_dialog_flags, mode);
            gerber.options->name_edit->setText(QStringLiteral("out"));
            gerber.options->directory_edit->setText(folder);
            gerber.accept();
        }
        if (!drill_collect_spans(active_scene, false).isEmpty()) {
            win_drill drill(w, modal_dialog_flags);
            drill.options->name_edit->setText(QStringLiteral("out"));
            drill.options->directory_edit->setText(folder);
            drill.accept();
        }
        file_dialog_answers dialogs;
        for (bool grouped : {true, false}) {
            win_bill_of_materials bom(w, modal_dialog_flags);
            bom.group_by_value->setChecked(grouped);
            dialogs.answer(QDir(folder).filePath(grouped ? QStringLiteral("bom_grouped.txt")
                                                         : QStringLiteral("bom.txt")));
            bom.save_as_csv();
        }
    }

private slots:
    void init() { reset_program_state(); }

    void files_are_written_as_before_data()
    {
        QTest::addColumn<QString>("path");    // a file to open, or empty for a generated project
        QTest::addColumn<int>("resistors");   // of a generated project
        QTest::addColumn<bool>("with_plane"); // a hatched plane added to the board
        QTest::addRow("example") << source_path(QStringLiteral("Projects/Reference_Indicator.osp")) << 0 << false;
        QTest::addRow("example with a plane")
            << source_path(QStringLiteral("Projects/Reference_Indicator.osp")) << 0 << true;
        QTest::addRow("fixture project.osp") << source_path(QStringLiteral("tests/files/fixtures/project.osp")) << 0
                                             << false;
        QTest::addRow("fixture project.xml") << source_path(QStringLiteral("tests/files/fixtures/project.xml")) << 0
                                             << false;
        QTest::addRow("fixture small_project.xml")
            << source_path(QStringLiteral("tests/files/fixtures/small_project.xml")) << 0 << false;
        const QDir library(source_path(QStringLiteral("Library")));
        for (const QString& sub : {QStringLiteral("PCB"), QStringLiteral("SDT")})
            for (const QString& name : QDir(library.filePath(sub)).entryList(QDir::Files, QDir::Name))
                QTest::addRow("library %s", qPrintable(name))
                    << library.filePath(sub + QLatin1Char('/') + name) << 0 << false;
        for (int resistors : {60, 1900, 2800})
            QTest::addRow("generated, %d resistors", resistors) << QString() << resistors << false;
        QTest::addRow("generated, 1900 resistors and a plane") << QString() << 1900 << true;
    }

    void files_are_written_as_before()
    {
        QFETCH(QString, path);
        QFETCH(int, resistors);
        QFETCH(bool, with_plane);
        message_recorder messages;
        QTemporaryDir dir;
        QString source = path;
        if (path.isEmpty()) {
            source = dir.filePath(QStringLiteral("generated.osp"));
            large_project_size size;
            size.resistors = resistors;
            size.duals = resistors / 20;
            size.sheets = resistors < 100 ? 1 : (resistors + 499) / 500;
            QVERIFY(write_large_project(source, size));
        } else if (path.endsWith(QLatin1String(".xml"))) {
            // The fixture's XML text in its container, as the tool packs it.
            source = dir.filePath(QStringLiteral("fixture.osp"));
            QVERIFY(write_bytes(source, container_pack(file_bytes(path))));
        }
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        {
            test_window w;
            QVERIFY2(w->open_file(source), messages.count() ? qPrintable(messages.last().text) : "no message");
            if (with_plane) {
                QVERIFY(show_board(w.window));
                add_hatched_plane(active_scene);
            }
            write_everything(w.window, QFileInfo(source).suffix(), out);
        }
        QCOMPARE(messages.count(), 0);

        const QByteArray tag = QTest::currentDataTag();
        QStringList got, expected;
        for (const QString& name : QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
            const QByteArray bytes = file_bytes(QDir(out).filePath(name));
            const QByteArray sha1 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
            got << QStringLiteral("%1 %2 %3").arg(name).arg(bytes.size()).arg(QLatin1String(sha1));
            if (qEnvironmentVariableIsSet("OSTREL_PRINT_WRITTEN_BYTES"))
                std::printf("    {\"%s\", \"%s\", %d, \"%s\"},\n", tag.constData(), qPrintable(name), bytes.size(),
                            sha1.constData());
        }
        if (qEnvironmentVariableIsSet("OSTREL_PRINT_WRITTEN_BYTES")) return;
        for (const written& g : golden)
            if (tag == g.source)
                expected << QStringLiteral("%1 %2 %3").arg(QLatin1String(g.file)).arg(g.size).arg(QLatin1String(g.sha1));
        QVERIFY2(!expected.isEmpty(), "no golden files for this row");
        QCOMPARE(got.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    }
};

OSTREL_TEST_MAIN(test_written_bytes)
#include "test_written_bytes.moc"
