// The font folder that ships with Ostrel: only glyph files, well formed, covering what
// the program offers, with the metrics the layout and the character editor expect.
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "model/glyph_data.h"
#include "model/object_data.h"

#include <QDir>
#include <QRegularExpression>

using namespace ostrel_test;

namespace {

QString font_folder()
{
    return source_path(QStringLiteral("Internal_Vector_Font"));
}

// These codes serve both tests that need them: 0x20 to 0x7e gives 95 and the second line adds 9,
// so the folder must hold at least 104 entries.
QList<int> required_codes()
{
    QList<int> codes;
    for (int c = 0x20; c <= 0x7e; ++c) codes << c;
    // The special-character picker's offer, the micro sign, degree and plus-minus.
    codes << 0x03a9 << 0x03bc << 0x00a9 << 0x00ae << 0x00b2 << 0x00b3 << 0x00b5 << 0x00b0 << 0x00b1;
    return codes;
}

} // namespace

// The first test reads the raw bytes of the files, so it sees faults a lenient loader could pass
// over. The other two load the folder through a window and look at the glyphs that come out.
class test_shipped_font : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    void the_folder_holds_nothing_but_well_formed_glyph_files()
    {
        const QDir dir(font_folder());
        QVERIFY2(dir.exists(), qPrintable(dir.path()));
        const QRegularExpression glyph_name(QStringLiteral("^[0-9A-Fa-f]+\\.chr$"));
        const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
        // Hidden and system entries are asked for too, so that a stray dot file, a subfolder or a
        // dangling link fails the test instead of going unnoticed.
        const QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QVERIFY(entries.size() >= required_codes().size());
        for (const QFileInfo& info : entries) {
            const QString name = info.fileName();
            // isFile() follows a link to its target, so links need a check of their own.
            QVERIFY2(info.isFile() && !info.isSymLink(), qPrintable(name));
            QVERIFY2(glyph_name.match(name).hasMatch(), qPrintable(name));
            QFile f(info.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray content = f.readAll();
            // An empty file fails here, which keeps content.size() - 1 below from going negative.
            QVERIFY2(content.endsWith('\n') && !content.contains('\r'), qPrintable(name));
            // Dropping the final newline keeps split() from adding an empty last line. A blank
            // line elsewhere stays in the list and fails the four-field check.
            const QList<QByteArray> lines = content.left(content.size() - 1).split('\n');
            // The whole first line, not only the two characters the reader takes.
            QVERIFY2(number.match(QString::fromLatin1(lines.first())).hasMatch(), qPrintable(name));
            const int advance = lines.first().toInt();
            // The range is what two characters can spell: "-9" to "99".
            QVERIFY2(advance >= -9 && advance <= 99, qPrintable(name));
            for (int i = 1; i < lines.size(); ++i) {
                const QList<QByteArray> fields = lines.at(i).split(';');
                QVERIFY2(fields.size() == 4, qPrintable(name + QStringLiteral(" line %1").arg(i + 1)));
                for (const QByteArray& field : fields) {
                    QVERIFY2(number.match(QString::fromLatin1(field)).hasMatch(), qPrintable(name));
                    // The bounds are those of a signed byte.
                    QVERIFY2(field.toInt() >= -128 && field.toInt() <= 127, qPrintable(name));
                }
            }
        }
    }

    void the_loaded_font_covers_every_offered_character()
    {
        test_window window;
        // The folder is a global that must be set before the load; it is cleared right after, so
        // the path does not linger for later code.
        vector_font_dir = font_folder();
        window->load_vector_font();
        vector_font_dir.clear();
        for (int code : required_codes()) {
            const glyph_data* g = window->vector_font.value(code, nullptr);
            QVERIFY2(g, qPrintable(QStringLiteral("U+%1 missing").arg(code, 4, 16, QLatin1Char('0'))));
            // Stricter than the file test, which lets an advance be zero or negative. The space
            // may have no strokes or dots, but it must still move the pen.
            QVERIFY2(g->advance > 0, qPrintable(QStringLiteral("U+%1").arg(code, 4, 16)));
            QVERIFY2(code == ' ' || !g->strokes.isEmpty() || !g->dots.isEmpty(),
                     qPrintable(QStringLiteral("U+%1 is blank").arg(code, 4, 16)));
            // Everything on the character editor's grid: x 0..19, y -14..5.
            for (const glyph_stroke& s : g->strokes)
                QVERIFY(s.x1 >= 0 && s.x1 <= 19 && s.x2 >= 0 && s.x2 <= 19 && s.y1 >= -14 && s.y1 <= 5 &&
                        s.y2 >= -14 && s.y2 <= 5);
            for (const glyph_dot& d : g->dots) QVERIFY(d.x >= 0 && d.x <= 19 && d.y >= -14 && d.y <= 5);
        }
    }

    void capitals_are_12_units_on_the_baseline()
    {
        test_window window;
        vector_font_dir = font_folder();
        window->load_vector_font();
        vector_font_dir.clear();
        // Only strokes count, not dots. Since y grows downwards, the top is the minimum; it starts
        // at 0, so a glyph lying wholly below the baseline still reports 0.
        const auto y_range = [&](int code) {
            int top = 0, bottom = -100;
            for (const glyph_stroke& s : window->vector_font.value(code)->strokes) {
                top = std::min({top, int(s.y1), int(s.y2)});
                bottom = std::max({bottom, int(s.y1), int(s.y2)});
            }
            return QPair<int, int>(top, bottom);
        };
        QCOMPARE(y_range('H'), (QPair<int, int>(-12, 0)));
        QCOMPARE(y_range('x').second, 0);
        QVERIFY(y_range('g').second > 0); // descenders below the baseline

        // The sample that people look at draws every character with its own glyph.
        document_fixture board(document_fixture::BOARD);
        object_data text(OBJ_TEXT);
        text.font_height = 10;
        text.textposition = 'R';
        const QString sample = QStringLiteral("Ostrel 0123456789 ABCxyz \u03A9 \u00B5 \u00B1");
        int advances = 0;
        for (const QChar c : sample) advances += window->vector_font.value(c.unicode())->advance;
        // At font height 10 one glyph unit is 600 wide, so advances adding up to 100 would give
        // 60000.
        QCOMPARE(text.text_width(sample), 600 * advances);
        const QRect box = text.text_bounds(sample, false);
        // The same scale holds upwards: the 12 units of a capital times 600 make 7200, negative
        // because it lies above the baseline.
        QCOMPARE(box.top(), -7200);
    }
};

OSTREL_TEST_MAIN(test_shipped_font)
#include "test_shipped_font.moc"
