// Library parts loaded into the hidden part preview with the real reader: the shipped
// symbols and footprints, an empty path, a file that is no container and one of the
// wrong kind, successive loads, loads through a cache, and the browser's picture.
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/part_preview.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/scene.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

using namespace ostrel_test;

class test_part_loader : public QObject
{
    Q_OBJECT

    static QString library(const char* file) { return source_path(QLatin1String(file)); }

private slots:
    void init() { reset_program_state(); }

    void a_footprint_and_a_symbol_load_as_one_component_each()
    {
        test_window w;
        QVERIFY(load_part_file(library("Library/PCB/SOIC-8.pff"), FILE_PROJECT, false));
        QCOMPARE(part_preview_view->components.size(), 1);
        QCOMPARE(part_preview_view->components.first()->pad_count(), 8);
        QCOMPARE(int(part_preview_view->is_schematic), 0);
        // The second load replaces the first.
        QVERIFY(load_part_file(library("Library/SDT/Resistor.ssf"), FILE_PROJECT, true));
        QCOMPARE(part_preview_view->components.size(), 1);
        const myComponent* symbol = part_preview_view->components.first();
        QCOMPARE(symbol->pin_count(), 2);
        QCOMPARE(part_preview_scene->object_count(), symbol->objects.size());
        QCOMPARE(int(part_preview_view->is_schematic), 1);
        QVERIFY(!active_view && !active_scene);
        QCOMPARE(file_type, quint8(FILE_NONE));
    }

    void failures_leave_the_open_project_and_the_globals_alone_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("schematic");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty path") << QString() << false << QString();
        QTest::newRow("not a container")
            << QStringLiteral("plain.pff") << false << QStringLiteral("is not an Ostrel file");
        QTest::newRow("a project") << source_path(QStringLiteral("Projects/Reference_Indicator.osp")) << false
                                   << QStringLiteral("Unexpected ostrelproject");
        QTest::newRow("a symbol for a board") << source_path(QStringLiteral("Library/SDT/LED.ssf")) << false
                                              << QStringLiteral("Unexpected ostrelschsymbol");
        QTest::newRow("a footprint for a sheet") << source_path(QStringLiteral("Library/PCB/0805.pff"))
                                                 << true << QStringLiteral("Unexpected ostrelpcbsymbol");
    }
    void failures_leave_the_open_project_and_the_globals_alone()
    {
        QFETCH(QString, path);
        QFETCH(bool, schematic);
        QFETCH(QString, message);
        QFile plain(QStringLiteral("plain.pff"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("<ostrelpcbsymbol/>\n");
        plain.close();

        test_window w;
        pcb_library_dir = source_path(QStringLiteral("Library/PCB"));
        {
            message_recorder quiet;
            QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        }
        const int tabs = w->document_tabs->count();
        myGraphicsView* const view = active_view;
        myGraphicsScene* const scene = active_scene;
        QVERIFY(load_part_file(source_path(QStringLiteral("Library/PCB/0805.pff")), FILE_PROJECT, false));

        message_recorder messages;
        QVERIFY(!load_part_file(path, FILE_PROJECT, schematic));
        if (message.isEmpty()) {
            QCOMPARE(messages.count(), 0);
        } else {
            QCOMPARE(messages.count(), 1);
            QVERIFY2(messages.last().text.contains(message), qPrintable(messages.last().text));
        }
        // Nothing of the earlier part is left, nothing of the file was added elsewhere.
        QVERIFY(part_preview_view->components.isEmpty());
        QCOMPARE(w->document_tabs->count(), tabs);
        QCOMPARE(active_view, view);
        QCOMPARE(active_scene, scene);
        QCOMPARE(file_type, quint8(FILE_PROJECT));
        QVERIFY(board_view && !board_view->components.isEmpty());

        QLabel label;
        QVERIFY(!load_part_preview(path, &label, FILE_PROJECT, schematic));
        QVERIFY(label.pixmap() == nullptr || label.pixmap()->isNull());
    }

    // A file loaded through a cache is read once: its later loads put copies of what it
    // gave into the preview, record for record what reading it again gives (the file
    // is gone by then, so they cannot have read it).
    void a_cached_file_loads_as_reading_it_again_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("schematic");
        for (const char* f : {"0805.pff", "DIP-8.pff", "HDR-1x2.pff", "SOIC-8.pff"})
            QTest::newRow(f) << QStringLiteral("Library/PCB/%1").arg(QLatin1String(f)) << false;
        for (const char* f :
             {"Capacitor.ssf", "Connector_2.ssf", "Dual_OpAmp.ssf", "LED.ssf", "Resistor.ssf"})
            QTest::newRow(f) << QStringLiteral("Library/SDT/%1").arg(QLatin1String(f)) << true;
    }
    void a_cached_file_loads_as_reading_it_again()
    {
        QFETCH(QString, file);
        QFETCH(bool, schematic);
        // The part as the reader leaves it in the preview: the dump, and the order of the
        // node list and of the scene, which a footprint taken over keeps on the board.
        const auto preview = [] {
            QString text = document_dump(part_preview_view);
            for (const node_data* n : part_preview_view->nodes)
                text += QStringLiteral("\nnode (%1,%2) %3")
                            .arg(n->point.x())
                            .arg(n->point.y())
                            .arg(n->terminal ? n->terminal->number : -1);
            for (const object_data* o : part_preview_scene->objects())
                text += QStringLiteral("\nobject %1 %2").arg(int(o->type)).arg(o->number);
            return text;
        };
        const live_counts before = live_now();
        {
            test_window w;
            QVERIFY(QDir().mkpath(QStringLiteral("cached")));
            const QString copy = QStringLiteral("cached/") + QFileInfo(file).fileName();
            QFile::remove(copy);
            QVERIFY(QFile::copy(source_path(file), copy));
            QVERIFY(load_part_file(copy, FILE_PROJECT, schematic));
            const QString read = preview();
            {
                part_file_cache cache;
                QVERIFY(load_part_file(copy, FILE_PROJECT, schematic, &cache));
                COMPARE_DUMPS(read, preview());
                QVERIFY(QFile::remove(copy));
                for (int again = 0; again < 2; ++again) {
                    QVERIFY(load_part_file(copy, FILE_PROJECT, schematic, &cache));
                    CHECK_DOCUMENT(part_preview_view);
                    COMPARE_DUMPS(read, preview());
                }
            }
            // Without the cache the file is read, and is missing.
            message_recorder messages;
            QVERIFY(!load_part_file(copy, FILE_PROJECT, schematic));
            QCOMPARE(messages.count(), 1);
        }
        QCOMPARE(live_now(), before);
    }

    // A file that does not load does not load from the cache either, with the reader's
    // message each time.
    void a_cached_file_that_does_not_load_says_so_each_time_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a container")
            << QStringLiteral("plain.pff") << QStringLiteral("is not an Ostrel file");
        QTest::newRow("a symbol for a board") << source_path(QStringLiteral("Library/SDT/LED.ssf"))
                                              << QStringLiteral("Unexpected ostrelschsymbol");
    }
    void a_cached_file_that_does_not_load_says_so_each_time()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFile plain(QStringLiteral("plain.pff"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("<ostrelpcbsymbol/>\n");
        plain.close();
        test_window w;
        part_file_cache cache;
        message_recorder messages;
        for (int load = 1; load <= 3; ++load) {
            QVERIFY(!load_part_file(path, FILE_PROJECT, false, &cache));
            QCOMPARE(messages.count(), load);
            QVERIFY2(messages.last().text.contains(message), qPrintable(messages.last().text));
            QVERIFY(part_preview_view->components.isEmpty());
        }
    }

    void the_picture_has_the_size_of_the_preview_viewport_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("schematic");
        QTest::newRow("symbol") << QStringLiteral("Library/SDT/Dual_OpAmp.ssf") << true;
        QTest::newRow("footprint") << QStringLiteral("Library/PCB/DIP-8.pff") << false;
    }
    void the_picture_has_the_size_of_the_preview_viewport()
    {
        QFETCH(QString, path);
        QFETCH(bool, schematic);
        test_window w;
        QLabel label;
        QVERIFY(load_part_preview(source_path(path), &label, FILE_PROJECT, schematic));
        QVERIFY(label.pixmap() && !label.pixmap()->isNull());
        QCOMPARE(label.pixmap()->size(), part_preview_view->viewport()->size());
        QVERIFY(label.pixmap()->width() <= part_preview_size().width());
        QVERIFY(label.pixmap()->width() >= part_preview_size().width() - 4);
        // Something is drawn: not every pixel has the colour of the first.
        const QImage image = label.pixmap()->toImage();
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; y += 2)
            for (int x = 0; x < image.width() && !drawn; x += 2)
                drawn = image.pixel(x, y) != image.pixel(0, 0);
        QVERIFY(drawn);
        QVERIFY(label.pixmap()->save(artifact_path(
            QStringLiteral("part_preview_%1.png").arg(QLatin1String(QTest::currentDataTag())))));
    }
};

OSTREL_TEST_MAIN(test_part_loader)
#include "test_part_loader.moc"
