// Paints one of every kind of drawing object, at two zooms and with pads in both modes,
// into a PNG, so that a person can check the painter without starting the program.
//
//   paint_gallery [--font DIR] [--output FILE]
#include "gallery.h"

#include "app/settings_table.h"
#include "app/tables.h"
#include "files/glyph_files.h"
#include "model/stroke_text.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the documents' views are widgets

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Paints every kind of drawing object into a PNG."));
    parser.addHelpOption();
    const QCommandLineOption font_option(QStringList{QStringLiteral("f"), QStringLiteral("font")},
                                         QStringLiteral("Glyph folder (default ./Internal_Vector_Font)."),
                                         QStringLiteral("dir"), QStringLiteral("Internal_Vector_Font"));
    const QCommandLineOption output_option(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                           QStringLiteral("PNG to write (default paint_gallery.png)."),
                                           QStringLiteral("file"), QStringLiteral("paint_gallery.png"));
    parser.addOptions({font_option, output_option});
    parser.process(app);

    glyph_font font;
    const QString folder = parser.value(font_option);
    load_glyph_folder(folder, font);
    if (font.isEmpty()) {
        std::fprintf(stderr, "no glyphs in %s\n", qPrintable(QDir(folder).absolutePath()));
        return 1;
    }
    set_stroke_font(&font);
    label_colour_and_layer_tables();
    reset_settings_to_factory();
    settings_to_globals();

    const QImage image = paint_gallery();
    set_stroke_font(nullptr);
    qDeleteAll(font);

    const QString output = parser.value(output_option);
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s: %d x %d pixels\n", qPrintable(output), image.width(), image.height());
    return 0;
}
