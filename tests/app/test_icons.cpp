// Every picture the program asks for is compiled in and loads. The list is the
// program's whole vocabulary of icons, not only those the main window uses.
#include "support/fixtures.h"
#include "support/test_main.h"

#include <QDirIterator>
#include <QPainter>
#include <QPixmap>

using namespace ostrel_test;

namespace {

const char* const icon_names[] = {
    "add",
    "arrow_down",
    "arrow_redo",
    "arrow_undo",
    "arrow_up",
    "board",
    "chart_line",
    "chart_line2",
    "chip",
    "cog",
    "color_swatch",
    "cursor_blue",
    "cursor_red",
    "cut",
    "delete",
    "disk",
    "draw_circle",
    "draw_polygon",
    "draw_polyline",
    "draw_rect",
    "drc",
    "email",
    "error",
    "eye",
    "find",
    "flag_blue",
    "folder",
    "folder_explore",
    "folder_page_white",
    "font",
    "grid",
    "ground_plane",
    "hand",
    "house",
    "information",
    "keyboard",
    "landscape",
    "lightning",
    "magnifier",
    "magnifier_all",
    "manual",
    "mode_draw",
    "mode_erase",
    "ostrel",
    "ostrel_logo",
    "pad",
    "page_copy",
    "page_paste",
    "page_white",
    "pdf",
    "pen",
    "pin_b",
    "pin_l",
    "pin_r",
    "pin_t",
    "port_b",
    "port_l",
    "port_r",
    "port_t",
    "portrait",
    "power",
    "printer",
    "ruler",
    "schematic",
    "script",
    "set_origin",
    "shape_flip_horizontal",
    "shape_flip_vertical",
    "shape_rotate_anticlockwise",
    "shape_rotate_clockwise",
    "style",
    "style_edit",
    "tag_blue",
    "textbold",
    "textcenter",
    "textfield_rename",
    "textitalic",
    "textjustify",
    "textleft",
    "textright",
    "textunder",
    "varno",
    "warning",
    "wand",
    "wire",
    "wrench",
};

QPixmap icon(const char* name)
{
    return QPixmap(QStringLiteral(":/Resources/%1.png").arg(QLatin1String(name)));
}

} // namespace

class test_icons : public QObject
{
    Q_OBJECT

private slots:
    void every_named_icon_loads()
    {
        QCOMPARE(int(std::size(icon_names)), 86);
        for (const char* name : icon_names) QVERIFY2(!icon(name).isNull(), name);
        QVERIFY(!QPixmap(QStringLiteral(":/Ostrel.ico")).isNull());
    }

    void nothing_is_compiled_in_that_no_one_asks_for()
    {
        QSet<QString> named;
        for (const char* name : icon_names)
            named.insert(QStringLiteral(":/Resources/%1.png").arg(QLatin1String(name)));
        QDirIterator it(QStringLiteral(":/Resources"));
        int count = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(named.contains(path), qPrintable(path));
            ++count;
        }
        QCOMPARE(count, 86);
    }

    void mode_icons_tell_the_modes_apart()
    {
        // The Select and Node Edit buttons show the mode only through their icon.
        QVERIFY(icon("cursor_blue").toImage() != icon("cursor_red").toImage());
        QVERIFY(icon("chart_line").toImage() != icon("chart_line2").toImage());
        QVERIFY(icon("error").toImage() != icon("warning").toImage());
    }

    void about_box_pictures_fit_their_places()
    {
        // The banner takes its colour from the maker picture's pixel (1, 1): it must be
        // opaque and not white, or the banner vanishes into the canvas.
        const QColor brand = icon("varno").toImage().pixelColor(1, 1);
        QCOMPARE(brand.alpha(), 255);
        QVERIFY(brand != QColor(Qt::white));
        // The splash draws the logo's first 300 x 175 pixels.
        QVERIFY(icon("ostrel_logo").width() >= 300 && icon("ostrel_logo").height() >= 175);
        QVERIFY(icon("ostrel").width() <= 400);
    }

    void gallery_for_people_to_look_at()
    {
        const int cell = 72, columns = 10;
        const int rows = (int(std::size(icon_names)) + columns - 1) / columns;
        QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32);
        sheet.fill(QColor(236, 236, 236));
        QPainter p(&sheet);
        QFont font = p.font();
        font.setPixelSize(9);
        p.setFont(font);
        int i = 0;
        for (const char* name : icon_names) {
            const QRect box((i % columns) * cell, (i / columns) * cell, cell, cell);
            const QPixmap pixmap = icon(name).scaled(48, 48, Qt::KeepAspectRatio, Qt::FastTransformation);
            p.drawPixmap(box.center().x() - pixmap.width() / 2, box.top() + 4, pixmap);
            p.drawText(box.adjusted(1, 0, -1, -2), Qt::AlignHCenter | Qt::AlignBottom, QLatin1String(name));
            ++i;
        }
        p.end();
        QVERIFY(sheet.save(artifact_path(QStringLiteral("icons.png"))));
    }
};

OSTREL_TEST_MAIN(test_icons)
#include "test_icons.moc"
