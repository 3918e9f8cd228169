// The painter's gallery, as the paint_gallery tool draws it, written to the build's
// artifact folder for a person to look at; the test checks that every tile shows
// something and that the gallery leaves the program state as it found it.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "gallery.h"

#include "app/globals.h"
#include "model/settings_table.h"
#include "files/glyph_files.h"
#include "model/stroke_text.h"

using namespace ostrel_test;

class test_paint_gallery : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void the_gallery_shows_every_tile()
    {
        glyph_font font;
        load_glyph_folder(source_path(QStringLiteral("Internal_Vector_Font")), font);
        QVERIFY(!font.isEmpty());
        set_stroke_font(&font);
        pcb_pad_via_filled = 0;
        const QImage image = paint_gallery();
        set_stroke_font(nullptr);
        qDeleteAll(font);

        const QString path = artifact_path(QStringLiteral("paint_gallery.png"));
        QVERIFY(image.save(path, "PNG"));
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(pcb_pad_via_filled, quint8(0));
        QCOMPARE(active_view, nullptr);
        QCOMPARE(file_type, quint8(FILE_NONE));

        using namespace gallery_layout;
        QCOMPARE(image.width() % tile_width, 0);
        QCOMPARE(image.height() % tile_height, 0);
        int tiles = 0;
        for (int ty = 0; ty < image.height() / tile_height; ++ty)
            for (int tx = 0; tx < image.width() / tile_width; ++tx) {
                const QPoint o(tx * tile_width, ty * tile_height);
                const QRgb background = image.pixel(o + QPoint(1, 1));
                if (background == qRgb(128, 128, 128)) continue; // past the last tile
                ++tiles;
                // Lit pixels of the panel's inside (its frame left out).
                const auto drawn = [&](QRect area) {
                    area = area.translated(o).adjusted(1, 1, -1, -1);
                    int n = 0;
                    for (int y = area.top(); y <= area.bottom(); ++y)
                        for (int x = area.left(); x <= area.right(); ++x)
                            n += image.pixel(x, y) != background;
                    return n;
                };
                const QByteArray where = QStringLiteral("tile %1 of row %2").arg(tx).arg(ty).toLatin1();
                QVERIFY2(drawn(small_panel) > 20, where.constData());
                QVERIFY2(drawn(large_panel) > 80, where.constData());
                QVERIFY2(drawn(caption) > 20, where.constData());
            }
        QVERIFY(tiles >= 40);
    }
};

OSTREL_TEST_MAIN(test_paint_gallery)
#include "test_paint_gallery.moc"
