// The drill files the dialog writes, read back: the example board's holes against the
// board's own pads and vias, and every file as gerbv (an independent reader) sees it.
#include "support/fixtures.h"
#include "support/gerbv_reader.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/output_options.h"
#include "dialogs/win_drill.h"
#include "editor/view.h"
#include "model/scene.h"

#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <tuple>

using namespace ostrel_test;

namespace {

// One hole: its tool's size and its position, in 1e-4 inch as the file states them.
struct hole
{
    QString tool; // "T1"
    QString size; // "0.0314"
    qint64 x = 0;
    qint64 y = 0;
    bool operator==(const hole& o) const { return tool == o.tool && size == o.size && x == o.x && y == o.y; }
    bool operator<(const hole& o) const { return std::tie(size, x, y) < std::tie(o.size, o.x, o.y); }
};

// A length in 1e-4 inch as the file must give it: truncated toward zero, never zero.
qint64 file_units(qint64 length)
{
    const qint64 n = std::max<qint64>(std::llabs(length) / 10, 1);
    return length < 0 ? -n : n;
}

// The holes a drill file of the span must hold, worked out from the pads and vias of
// the scene: tools by size in the order the scene first meets them, holes by tool.
QList<hole> expected_holes(const myGraphicsScene* scene, int first, int last)
{
    QStringList sizes;
    QList<QList<hole>> by_tool;
    for (const object_data* o : scene->objects()) {
        if ((o->type != OBJ_PAD && o->type != OBJ_VIA) || o->layerfrom != first || o->layerto != last)
            continue;
        const QString size = QString::number(double(file_units(o->drill)) / 10000.0, 'f', 4);
        if (!sizes.contains(size)) {
            sizes.append(size);
            by_tool.append(QList<hole>());
        }
        const int t = sizes.indexOf(size);
        by_tool[t].append({QStringLiteral("T%1").arg(t + 1), size, file_units(o->node1->point.x()),
                           file_units(-qint64(o->node1->point.y()))});
    }
    QList<hole> holes;
    for (const QList<hole>& tool : by_tool) holes += tool;
    return holes;
}

// The holes a drill file holds, read with the format's own words.
QList<hole> file_holes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression tool_def(QStringLiteral("^(T\\d+)C(\\d+\\.\\d{4})$"));
    static const QRegularExpression tool_select(QStringLiteral("^(T\\d+)$"));
    static const QRegularExpression position(QStringLiteral("^X(-?\\d+\\.\\d{4})Y(-?\\d+\\.\\d{4})$"));
    QHash<QString, QString> sizes;
    QString tool;
    QList<hole> holes;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        QRegularExpressionMatch m = tool_def.match(line);
        if (m.hasMatch()) {
            sizes.insert(m.captured(1), m.captured(2));
            continue;
        }
        m = tool_select.match(line);
        if (m.hasMatch()) {
            tool = m.captured(1);
            continue;
        }
        m = position.match(line);
        if (m.hasMatch())
            holes.append({tool, sizes.value(tool), qint64(std::llround(m.captured(1).toDouble() * 10000)),
                          qint64(std::llround(m.captured(2).toDouble() * 10000))});
    }
    return holes;
}

// What gerbv must see in a drill file with those holes: one circular aperture per
// tool with the full four-decimal size, one flash per hole at its position.
void check_with_gerbv(const QString& path, QList<hole> holes)
{
    const gerbv_image image = gerbv_read(path);
    QVERIFY2(image.ok, qPrintable(image.problem));
    QVERIFY2(image.problem.isEmpty(), qPrintable(QStringLiteral("gerbv complains: ") + image.problem));
    QStringList tools, apertures;
    for (const hole& h : holes)
        if (!tools.contains(QStringLiteral("C,") + h.size)) tools.append(QStringLiteral("C,") + h.size);
    for (const QString& a : image.apertures) apertures.append(a);
    std::sort(tools.begin(), tools.end());
    std::sort(apertures.begin(), apertures.end());
    QCOMPARE(apertures, tools);

    QList<hole> seen;
    for (const gerbv_operation& op : image.operations) {
        QCOMPARE(op.op, 3);
        const QString size = image.apertures.value(op.aperture).mid(2);
        // gerbv gives micro-inch; the file was written in 1e-4 inch.
        QCOMPARE(op.x % 100, 0);
        QCOMPARE(op.y % 100, 0);
        seen.append({QString(), size, op.x / 100, op.y / 100});
    }
    for (hole& h : holes) h.tool.clear();
    std::sort(holes.begin(), holes.end());
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen.size(), holes.size());
    for (int i = 0; i < holes.size(); ++i)
        QVERIFY2(seen.at(i) == holes.at(i), qPrintable(QString::number(i)));
}

// The drill dialog's Ok in the folder, with its defaults otherwise.
void write_drill_files(QWidget* parent, const QString& folder, const QString& root)
{
    win_drill dialog(parent, modal_dialog_flags);
    dialog.options->directory_edit->setText(folder);
    dialog.options->name_edit->setText(root);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

} // namespace

class test_drill_files : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void init()
    {
        reset_program_state();
        QVERIFY(folder.isValid());
    }

    void the_example_board()
    {
        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        w->document_tabs->setCurrentIndex(w->document_tabs->indexOf(board_view));
        QCOMPARE(active_scene, board_view->scene);

        write_drill_files(w.window, folder.path(), QStringLiteral("Reference_Indicator"));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Reference_Indicator_from_Top_to_Bottom.drl")});
        const QString path = folder.filePath(QStringLiteral("Reference_Indicator_from_Top_to_Bottom.drl"));

        const QList<hole> expected = expected_holes(board_view->scene, 7, 8);
        QCOMPARE(expected.size(), 9); // the supply header's two pads and seven vias
        QList<QString> sizes;
        for (const hole& h : expected)
            if (!sizes.contains(h.size)) sizes.append(h.size);
        QVERIFY2(sizes.size() >= 2, "the example board drills more than one size");
        const QList<hole> written = file_holes(path);
        QCOMPARE(written.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(written.at(i) == expected.at(i),
                     qPrintable(QStringLiteral("hole %1: %2 %3 %4,%5")
                                    .arg(i)
                                    .arg(written.at(i).tool, written.at(i).size)
                                    .arg(written.at(i).x)
                                    .arg(written.at(i).y)));
        check_with_gerbv(path, expected);
    }

    // Three drill sizes through the board and vias of another span: a file each,
    // both read by gerbv.
    void three_sizes_and_a_buried_via_span()
    {
        document_fixture doc(document_fixture::BOARD);
        myComponent* j = doc.component("J", "J1", "HDR");
        for (int i = 0; i < 4; ++i) doc.pad(j, doc.node(-100000 + i * 10000, 30000), i + 1, 6000, 6000, 3937);
        myComponent* u = doc.component("U", "U1", "DIP8");
        for (int i = 0; i < 4; ++i) doc.pad(u, doc.node(i * 10000, -40000), i + 1, 6000, 5000, 3149, 7, 8, 1);
        doc.via(doc.node(123456, -654321), 5000, 2000);
        doc.via(doc.node(-98765, 43210), 5000, 2000);
        doc.via(doc.node(50000, 50000), 4000, 1500, 6, 9);
        doc.via(doc.node(-50000, -50000), 4000, 1500, 6, 9);
        myComponent* r = doc.component("R", "R1", "1k");
        doc.pad(r, doc.node(0, 0), 1, 5000, 2000, 0, 7, 7);

        write_drill_files(nullptr, folder.path(), QStringLiteral("fixture"));
        const QString through = folder.filePath(QStringLiteral("fixture_from_Top_to_Bottom.drl"));
        const QString buried = folder.filePath(QStringLiteral("fixture_from_MaskTop_to_MaskBottom.drl"));
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("fixture*")}, QDir::Files).size(), 2);

        const QList<hole> through_holes = expected_holes(doc.scene, 7, 8);
        QCOMPARE(through_holes.size(), 10);
        QCOMPARE(file_holes(through), through_holes);
        check_with_gerbv(through, through_holes);
        if (QTest::currentTestFailed()) return;

        const QList<hole> buried_holes = expected_holes(doc.scene, 6, 9);
        QCOMPARE(buried_holes.size(), 2);
        QCOMPARE(file_holes(buried), buried_holes);
        check_with_gerbv(buried, buried_holes);
    }
};

OSTREL_TEST_MAIN(test_drill_files)
#include "test_drill_files.moc"
