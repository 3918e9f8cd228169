// Renders lines of text in a stroke font folder to a PNG, laid out by the program's own
// text layout and stroked with the pen the painter uses for text (twice the text
// margin), so that a person can judge the font without starting the program.
//
//   font_sample [--font DIR] [--output FILE] [--height F] [--italic] [TEXT...]
//
// Without TEXT it draws a sample line and every character the shipped font covers.
#include "tool_support.h"

#include "model/object_data.h"
#include "model/stroke_text.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders text in a stroke font folder to a PNG."));
    parser.addHelpOption();
    const QCommandLineOption font_option = font_folder_option();
    const QCommandLineOption output_option(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                           QStringLiteral("PNG to write (default font_sample.png)."),
                                           QStringLiteral("file"), QStringLiteral("font_sample.png"));
    const QCommandLineOption height_option(QStringList{QStringLiteral("s"), QStringLiteral("height")},
                                           QStringLiteral("Font height, 1..127 (default 10)."),
                                           QStringLiteral("f"), QStringLiteral("10"));
    const QCommandLineOption italic_option(QStringLiteral("italic"), QStringLiteral("Italic text."));
    parser.addOptions({font_option, output_option, height_option, italic_option});
    parser.addPositionalArgument(QStringLiteral("text"), QStringLiteral("Lines to draw."));
    parser.process(app);

    QStringList lines = parser.positionalArguments();
    if (lines.isEmpty()) {
        lines << QStringLiteral("Ostrel 0123456789 ABCxyz \u03A9 \u00B5 \u00B1");
        QString ascii;
        for (ushort c = 0x20; c < 0x7f; ++c) {
            ascii += QChar(c);
            if (c == 0x3f) {
                lines << ascii;
                ascii.clear();
            }
        }
        lines << ascii
              << QStringLiteral("\u03A9 \u03BC \u00B5 \u00A9 \u00AE \u00B2 \u00B3 \u00B0 \u00B1  "
                                "10k\u03A9 4.7\u00B5F \u00B15% 25\u00B0C m\u00B2 \u00A9 2024");
    }

    glyph_font font;
    if (!load_tool_font(parser.value(font_option), &font)) return 1;

    object_data text(OBJ_TEXT);
    text.font_height = qint8(qBound(1, parser.value(height_option).toInt(), 127));
    text.italic = parser.isSet(italic_option) ? 1 : 0;
    text.textposition = POS_RIGHT;

    // One glyph unit is font_height x 60 length units; 0.012 pixels per length unit
    // draws a height-10 capital (12 glyph units) 86 pixels tall.
    const double scale = 0.012;
    const qint32 unit = text.font_height * 60;
    const qint32 pitch = 24 * unit; // baseline to baseline
    const qint32 margin = 4 * unit;
    qint32 widest = 0;
    for (const QString& line : lines) widest = qMax(widest, text.text_width(line));
    const QSize size(int((widest + 2 * margin) * scale) + 1,
                     int((lines.size() * pitch + margin) * scale) + 1);

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const double text_margin = text.font_height * 60 * (text.bold ? 1.3 : 0.9);
    painter.setPen(QPen(Qt::black, 2 * text_margin, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    QVector<QPoint> dots, ends;
    for (int i = 0; i < lines.size(); ++i) {
        text.text_to_strokes(lines.at(i), margin, margin + (i + 1) * pitch - 8 * unit, dots, ends,
                             false); // laid out as on a board
        for (const QPoint& p : dots) painter.drawPoint(p);
        for (int k = 0; k + 1 < ends.size(); k += 2) painter.drawLine(ends.at(k), ends.at(k + 1));
    }
    painter.end();

    set_stroke_font(nullptr);
    qDeleteAll(font);
    const QString output = parser.value(output_option);
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s: %d x %d pixels, %d lines\n", qPrintable(output), size.width(), size.height(),
                int(lines.size()));
    return 0;
}
