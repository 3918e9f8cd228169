#include "support/test_main.h"

#include "files/paths.h"

class test_paths : public QObject
{
    Q_OBJECT

private slots:
    void ensure_extension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("cancelled dialog stays empty") << QString() << QString();
        QTest::newRow("added") << QStringLiteral("board") << QStringLiteral("board.osp");
        QTest::newRow("already there") << QStringLiteral("board.osp") << QStringLiteral("board.osp");
        QTest::newRow("case-sensitive") << QStringLiteral("board.OSP") << QStringLiteral("board.OSP.osp");
        QTest::newRow("trailing point") << QStringLiteral("board.") << QStringLiteral("board..osp");
        QTest::newRow("other extension") << QStringLiteral("board.ssf") << QStringLiteral("board.ssf.osp");
        QTest::newRow("folder with a point")
            << QStringLiteral("/work/v1.osp/board") << QStringLiteral("/work/v1.osp/board.osp");
        QTest::newRow("only the extension") << QStringLiteral(".osp") << QStringLiteral(".osp");
    }

    void ensure_extension()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(::ensure_extension(name, QStringLiteral("osp")), result);
    }

    void file_name_and_directory_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file_name");
        QTest::addColumn<QString>("directory");
        QTest::newRow("mixed separators") << QStringLiteral("C:\\work/boards\\main.osp")
                                          << QStringLiteral("main.osp") << QStringLiteral("C:\\work/boards");
        QTest::newRow("backslashes") << QStringLiteral("C:\\work\\main.osp") << QStringLiteral("main.osp")
                                     << QStringLiteral("C:\\work");
        QTest::newRow("no folder") << QStringLiteral("main.osp") << QStringLiteral("main.osp") << QString();
        QTest::newRow("ends in a separator")
            << QStringLiteral("/home/work/") << QString() << QStringLiteral("/home/work");
        QTest::newRow("root file") << QStringLiteral("/main.osp") << QStringLiteral("main.osp") << QString();
        QTest::newRow("both trailing separators go")
            << QStringLiteral("a/\\b") << QStringLiteral("b") << QStringLiteral("a");
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    void file_name_and_directory()
    {
        QFETCH(QString, path);
        QFETCH(QString, file_name);
        QFETCH(QString, directory);
        QCOMPARE(file_name_of_path(path), file_name);
        QCOMPARE(directory_of_path(path), directory);
    }

    void append_extension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("added") << QStringLiteral("out") << QStringLiteral("out.gbr");
        QTest::newRow("already there") << QStringLiteral("out.gbr") << QStringLiteral("out.gbr");
        QTest::newRow("trailing point") << QStringLiteral("out.") << QStringLiteral("out.gbr");
        QTest::newRow("empty name") << QString() << QStringLiteral(".gbr");
    }

    void append_extension()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(::append_extension(name, QStringLiteral("gbr")), result);
    }
};

OSTREL_TEST_MAIN(test_paths)
#include "test_paths.moc"
