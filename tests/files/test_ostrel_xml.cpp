#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/fixtures.h"
#include "support/test_main.h"

#include "files/container.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cerrno>

using namespace ostrel_test;

namespace {

struct run_result
{
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
};

run_result ostrel_xml(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral(OSTREL_TOOLS_DIR "/ostrel-xml"), arguments);
    run_result r;
    if (!p.waitForFinished(60000)) return r;
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

class test_ostrel_xml : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QStringLiteral(OSTREL_TOOLS_DIR "/ostrel-xml")),
                 "build the ostrel-xml tool first");
    }

    void unpack_prints_the_fixture_xml()
    {
        const run_result r = ostrel_xml(
            {QStringLiteral("unpack"), source_path(QStringLiteral("tests/files/fixtures/project.osp"))});
        QCOMPARE(r.exit_code, 0);
        QCOMPARE(r.out, file_bytes(source_path(QStringLiteral("tests/files/fixtures/project.xml"))));
        QVERIFY(r.err.isEmpty());
    }

    void pack_then_unpack_is_the_identity()
    {
        const QString xml_path = dir_.filePath(QStringLiteral("in.xml"));
        const QByteArray xml =
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x a=\"\xce\xa9\" />\n") +
            QByteArray(3000, '\x7f') + QByteArray("\r\nno final line feed");
        {
            QFile f(xml_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(xml);
        }
        const QString packed = dir_.filePath(QStringLiteral("out.osp"));
        const run_result pack = ostrel_xml({QStringLiteral("pack"), xml_path, packed});
        QCOMPARE(pack.exit_code, 0);
        QCOMPARE(file_bytes(packed), container_pack(xml));
        const run_result unpack = ostrel_xml({QStringLiteral("unpack"), packed});
        QCOMPARE(unpack.exit_code, 0);
        QCOMPARE(unpack.out, xml);
    }

    void refusals_and_usage()
    {
        const QString fixture_xml = source_path(QStringLiteral("tests/files/fixtures/project.xml"));
        const run_result not_packed = ostrel_xml({QStringLiteral("unpack"), fixture_xml});
        QCOMPARE(not_packed.exit_code, 1);
        QVERIFY(not_packed.out.isEmpty());
        QVERIFY(not_packed.err.contains("is not an Ostrel file."));

        const run_result missing =
            ostrel_xml({QStringLiteral("unpack"), dir_.filePath(QStringLiteral("none.osp"))});
        QCOMPARE(missing.exit_code, 1);
        QVERIFY(missing.err.contains("Cannot read file"));

        const QString empty = dir_.filePath(QStringLiteral("empty.xml"));
        QFile(empty).open(QIODevice::WriteOnly);
        const run_result packed_empty =
            ostrel_xml({QStringLiteral("pack"), empty, dir_.filePath(QStringLiteral("e.osp"))});
        QCOMPARE(packed_empty.exit_code, 1);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("e.osp"))));

        const run_result unwritable = ostrel_xml(
            {QStringLiteral("pack"), fixture_xml, dir_.filePath(QStringLiteral("no/such/dir/x.osp"))});
        QCOMPARE(unwritable.exit_code, 1);
        QVERIFY(unwritable.err.contains("Cannot write file"));

        QCOMPARE(ostrel_xml({QStringLiteral("unpack")}).exit_code, 2);
        QCOMPARE(ostrel_xml({QStringLiteral("shrink"), fixture_xml}).exit_code, 2);
    }

    // Under a file size limit ("prlimit --fsize=4096", the tool started as from a shell)
    // the write past the limit fails with the message and status 1, instead of SIGXFSZ
    // ending the tool, and the previous file stays as it was.
    void pack_under_a_file_size_limit()
    {
        const QString xml_path = dir_.filePath(QStringLiteral("large.xml"));
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x a=\"";
        QRandomGenerator random(46);
        for (int i = 0; i < 60000; ++i) xml += char('a' + random.bounded(26));
        xml += "\" />\n";
        {
            QFile f(xml_path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(xml) == xml.size());
        }
        QTemporaryDir out_dir;
        const QString packed = out_dir.filePath(QStringLiteral("large.osp"));
        {
            QFile f(packed);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
        }
        const child_outcome r = run_program({QStringLiteral("prlimit"), QStringLiteral("--fsize=4096"),
                                             QStringLiteral(OSTREL_TOOLS_DIR "/ostrel-xml"),
                                             QStringLiteral("pack"), xml_path, packed});
        QVERIFY2(r.exited, qPrintable(r.describe()));
        QCOMPARE(r.exit_code, 1);
        QVERIFY2(r.output.contains(QStringLiteral("Cannot write file %1:\n%2.")
                                       .arg(packed, qt_error_string(EFBIG))
                                       .toLocal8Bit()),
                 r.output.constData());
        QCOMPARE(file_bytes(packed), QByteArray("old"));
        QCOMPARE(QDir(out_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("large.osp")});
    }
};

OSTREL_TEST_MAIN(test_ostrel_xml)
#include "test_ostrel_xml.moc"
