// Paints one of every kind of drawing object, at two zooms and with pads in both modes,
// into a PNG, so that a person can check the painter without starting the program.
//
//   paint_gallery [--font DIR] [--output FILE]
#include "gallery.h"
#include "tool_support.h"

#include "model/settings_table.h"
#include "model/tables.h"
#include "model/stroke_text.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the documents' views are widgets

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Paints every kind of drawing object into a PNG."));
    parser.addHelpOption();
    const QCommandLineOption font_option = font_folder_option();
    const QCommandLineOption output_option(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                           QStringLiteral("PNG to write (default paint_gallery.png)."),
                                           QStringLiteral("file"), QStringLiteral("paint_gallery.png"));
    parser.addOptions({font_option, output_option});
    parser.process(app);

    glyph_font font;
    if (!load_tool_font(parser.value(font_option), &font)) return 1;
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
