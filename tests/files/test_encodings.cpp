/*
 * Checks the conversions between the texts stored in files and the program's values: lengths, real
 * numbers, key names, shapes, points and lists. Tests of number formats run their rows twice, in
 * the plain and in the German locale, and expect the same text both times. Decoders report bad
 * input through the shared read_error_flag and read_error_text, which stay set until cleared, so
 * init resets them before each test. Encoders are then checked against the decoders, inside and
 * outside their tables.
 */
#include "support/fixtures.h"
#include "support/test_main.h"

#include "files/encodings.h"

#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <functional>
#include <limits>

using namespace ostrel_test;

namespace {

// Switches Qt's default locale and the C library's locale to German (decimal comma)
// while alive, so that any use of a locale-dependent formatter shows up as a comma.
class german_locale
{
public:
    // The flag lets one test body serve both kinds of rows: with false, the object changes nothing
    // and restores nothing.
    explicit german_locale(bool on) : on_(on)
    {
        if (!on_) return;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // setlocale returns null when the locale is not installed. Only then is one built and the
        // call repeated. If that fails too, the C library keeps its former locale and only Qt is
        // switched.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, built_locale());
    }
    // Goes back to the fixed C locale and not to the one found at the start, so two of these
    // objects must not be nested.
    ~german_locale()
    {
        if (!on_) return;
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
    }

    // Whether the C library formats with a comma now.
    static bool c_library_is_german()
    {
        // Formatting a number tests the effect itself, which also covers a locale that was
        // requested but could not be set.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return QByteArray(text) == "1,5";
    }

private:
    // Machines without a generated German locale get one, built once from the
    // system's locale sources into a private folder.
    static const char* built_locale()
    {
        // Static, so the folder outlives the call and is removed at the end of the program. The C
        // library needs the files in it for later switches.
        static QTemporaryDir dir;
        static const bool built = [] {
            if (!dir.isValid()) return false;
            const int status =
                QProcess::execute(QStringLiteral("localedef"),
                                  {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                   QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("de_DE.UTF-8"))});
            // LOCPATH tells the C library where to look for locales. It is set only after a
            // successful build, so a failed one leaves the search path alone.
            if (status == 0) qputenv("LOCPATH", dir.path().toLocal8Bit());
            return status == 0;
        }();
        Q_UNUSED(built);
        // The name is returned even if the build failed. The second setlocale then returns null
        // and changes nothing.
        return "de_DE.UTF-8";
    }
    bool on_;
};

// Calls the row function once per locale. The german column is added here, after the caller's own
// columns, so each row must put its flag last. The suffix keeps the two sets of row names apart
// and also serves as the flag: empty means no German locale.
void add_locale_rows(const std::function<void(const char*)>& rows)
{
    QTest::addColumn<bool>("german");
    rows("");
    rows(" (German)");
}

enum decoder_id { YN, LAYER, POSITION, PIN, PORT, POWER, PAD, TYPE, WEIGHT_SCH, WEIGHT_BRD };

// Brings all decoders to one signature so that a single table can test them. Results become int: 1
// or 0 for yes and no, and the character code for a position. No row expects -1, so an unknown id
// fails.
int decode(int decoder, const QString& text)
{
    switch (decoder) {
    case YN:
        return yn_to_bool(text) ? 1 : 0;
    case LAYER:
        return layer_from_key_name(text);
    case POSITION:
        return position_from_text(text);
    case PIN:
        return pin_shape_from_text(text);
    case PORT:
        return port_shape_from_text(text);
    case POWER:
        return power_shape_from_text(text);
    case PAD:
        return pad_shape_from_text(text);
    case TYPE:
        return object_type_from_name(text);
    case WEIGHT_SCH:
        return pen_weight_from_text(text, true);
    case WEIGHT_BRD:
        return pen_weight_from_text(text, false);
    }
    return -1;
}

} // namespace

class test_encodings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        reset_program_state();
        read_error_flag = 0;
        read_error_text.clear();
    }

    void the_german_locale_is_really_in_force()
    {
        // The German rows prove little where no such locale could be set. This test makes that
        // visible as a skip, not as a silent pass.
        german_locale scope(true);
        if (!german_locale::c_library_is_german())
            QSKIP("no German locale for the C library here; the Qt locale is still switched");
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));
    }

    void length_to_text_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        add_locale_rows([](const char* suffix) {
            struct row
            {
                const char* name;
                int length, unit;
                const char* text;
            };
            // 100000 units make an inch, so a millimetre value is the length times 0.000254: 12345
            // gives 3.13563, shown as 3.136, and a single unit gives 0.000254, shown as 0. Microns
            // come out whole, with 12.70 going down and 12.95 going up. Very small and very large
            // values may take the exponent form.
            const row rows[] = {
                {"1.5 mm", 5905, 0, "1.5"},
                {"3.136 mm", 12345, 0, "3.136"},
                {"25.4 mm", 100000, 0, "25.4"},
                {"one unit in mm rounds to 0", 1, 0, "0"},
                {"two units in mm round to 0.001", 2, 0, "0.001"},
                {"negative mm", -5905, 0, "-1.5"},
                {"minus one unit is 0, not -0", -1, 0, "0"},
                {"inch", 123456, 1, "1.23456"},
                {"one unit in inch, exponent form", 1, 1, "1e-05"},
                {"thou", 150, 2, "1.5"},
                {"micron 12.70 rounds down", 50, 5, "12"},
                {"micron 12.95 rounds up", 51, 5, "13"},
                {"a million micron, exponent form", 3937000, 5, "1e+06"},
                {"metre", 3937000, 3, "1"},
                {"cm", 39370, 4, "1"},
                {"unit outside the table", 100, 6, ""},
            };
            for (const row& r : rows)
                QTest::newRow(qPrintable(QString::fromLatin1(r.name) + QLatin1String(suffix)))
                    << r.length << r.unit << QString::fromUtf8(r.text) << (*suffix != 0);
        });
    }

    void length_to_text()
    {
        QFETCH(int, length);
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(bool, german);
        german_locale scope(german);
        // The leading colons are needed because this slot has the same name as the function it
        // tests and would hide it.
        QCOMPARE(::length_to_text(length, quint8(unit)), text);
    }

    void text_to_length_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("length");
        add_locale_rows([](const char* suffix) {
            struct row
            {
                const char* name;
                const char* text;
                int unit, length;
            };
            const int max = std::numeric_limits<qint32>::max();
            const int min = std::numeric_limits<qint32>::min();
            // Reading cuts towards zero where writing rounds: 1.5 mm times 3937 is 5905.5 and
            // gives 5905, and -1.5 gives -5905. 254 micron times 3.937 is 999.998 and gives 999.
            // Numbers a float can hold are clamped to the int range, while 1e40 is too large for a
            // float and reads as 0.
            const row rows[] = {
                {"1.5 mm cut", "1.5", 0, 5905},
                {"comma", "1,5", 0, 5905},
                {"negative", "-1.5", 0, -5905},
                {"0.1 mm", "0.1", 0, 393},
                {"1 inch", "1", 1, 100000},
                {"micron factor slightly above 3.937", "254", 5, 999},
                {"empty", "", 0, 0},
                {"a letter", "x", 0, 0},
                {"a lone point", ".", 0, 0},
                {"huge clamps high", "1e30", 0, max},
                {"huge negative clamps low", "-1e30", 0, min},
                {"beyond float reads 0", "1e40", 0, 0},
                {"inf reads 0", "inf", 0, 0},
                {"nan reads 0", "nan", 0, 0},
                {"unit outside the table", "1", 6, 0},
            };
            for (const row& r : rows)
                QTest::newRow(qPrintable(QString::fromLatin1(r.name) + QLatin1String(suffix)))
                    << QString::fromLatin1(r.text) << r.unit << r.length << (*suffix != 0);
        });
    }

    void text_to_length()
    {
        QFETCH(QString, text);
        QFETCH(int, unit);
        QFETCH(int, length);
        QFETCH(bool, german);
        german_locale scope(german);
        QCOMPARE(::text_to_length(text, quint8(unit)), length);
    }

    void reals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        add_locale_rows([](const char* suffix) {
            // Reals are written with at most six decimals, no trailing zeros, no exponent and no
            // minus sign in front of a zero: 0.1234567 becomes 0.123457 and 1e20 is written out in
            // full.
            const struct
            {
                double value;
                const char* text;
            } rows[] = {{2500.0, "2500"}, {1.5, "1.5"},
                        {0.0, "0"},       {0.1234567, "0.123457"},
                        {0.0000004, "0"}, {-0.0, "0"},
                        {-1.25, "-1.25"}, {-0.0000001, "0"},
                        {50.0, "50"},     {1e20, "100000000000000000000"}};
            for (const auto& r : rows)
                QTest::newRow(qPrintable(QString::fromLatin1(r.text) + QLatin1String(suffix)))
                    << r.value << QString::fromLatin1(r.text) << (*suffix != 0);
        });
    }

    void reals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(bool, german);
        german_locale scope(german);
        QCOMPARE(real_to_text(value), text);
        // The text keeps six decimals, so the value read back is compared with the rounded one.
        // Adding 0.0 turns the -0.0 that rounding -0.0000001 leaves into a plain zero.
        QCOMPARE(text_to_real(text), std::round(value * 1e6) / 1e6 + 0.0);
        // A decimal comma must read the same as a point in both locales.
        QCOMPARE(text_to_real(QString(text).replace('.', ',')), text_to_real(text));
    }

    void text_to_real_of_non_numbers_is_zero()
    {
        QCOMPARE(text_to_real(QString()), 0.0);
        QCOMPARE(text_to_real(QStringLiteral("abc")), 0.0);
        // Text after a valid number spoils the whole of it: the result is 0 and not 1.5.
        QCOMPARE(text_to_real(QStringLiteral("1.5.2")), 0.0);
    }

    void decoders_data()
    {
        QTest::addColumn<int>("decoder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("error"); // null: no error
        // A null string means no error is expected. It differs from the empty but non-null string
        // in the row for an empty yes/no, where an error with an empty text is expected. Replacing
        // one by the other would change what decoders() checks.
        const QString none;
        auto row = [](const char* name, int decoder, const char* text, int value, const QString& error) {
            QTest::newRow(name) << decoder << QString::fromUtf8(text) << value << error;
        };
        row("Y", YN, "Y", 1, none);
        row("N", YN, "N", 0, none);
        // Anything other than Y or N reads as true and is reported with the bare value, without a
        // name in front as the other decoders have.
        row("empty yes/no is an error giving true", YN, "", 1, QStringLiteral(""));
        row("lower-case y", YN, "y", 1, QStringLiteral("y"));
        row("layer CopperTop", LAYER, "CopperTop", 7, none);
        row("layer Help", LAYER, "Help", 12, none);
        row("layer Normal", LAYER, "Normal", 0, none);
        // Names are compared with their case. The fallback 0 is also the number of the layer
        // Normal, so only the error flag tells a bad name from a real one.
        row("layer wrong case", LAYER, "coppertop", 0, QStringLiteral("layer=coppertop"));
        row("layer empty", LAYER, "", 0, QStringLiteral("layer="));
        row("position T", POSITION, "T", 'T', none);
        row("position L", POSITION, "L", 'L', none);
        row("position R", POSITION, "R", 'R', none);
        row("position B", POSITION, "B", 'B', none);
        row("position lower case", POSITION, "t", 0, QStringLiteral("position=t"));
        row("position empty", POSITION, "", 0, QStringLiteral("position="));
        row("pin N", PIN, "N", 0, none);
        row("pin L", PIN, "L", 1, none);
        row("pin C", PIN, "C", 2, none);
        row("pin D", PIN, "D", 3, none);
        row("pin DC", PIN, "DC", 4, none);
        row("pin CD", PIN, "CD", 0, QStringLiteral("shape=CD"));
        row("port G", PORT, "G", 0, none);
        row("port I", PORT, "I", 1, none);
        row("port O", PORT, "O", 2, none);
        row("port B", PORT, "B", 3, none);
        row("port N", PORT, "N", 0, QStringLiteral("shape=N"));
        row("power P", POWER, "P", 0, none);
        row("power S", POWER, "S", 1, none);
        row("power E", POWER, "E", 2, none);
        row("power C", POWER, "C", 3, none);
        row("power B", POWER, "B", 4, none);
        row("power empty", POWER, "", 0, QStringLiteral("shape="));
        row("pad E", PAD, "E", 0, none);
        row("pad R", PAD, "R", 1, none);
        row("pad RR", PAD, "RR", 2, none);
        row("pad rr", PAD, "rr", 0, QStringLiteral("shape=rr"));
        row("type wire", TYPE, "wire", 0, none);
        row("type groundplane", TYPE, "groundplane", 13, none);
        row("type partpin", TYPE, "partpin", 15, none);
        row("type document", TYPE, "document", 0, QStringLiteral("type=document"));
        row("weight Normal", WEIGHT_SCH, "Normal", 1000, none);
        row("weight SemiBold", WEIGHT_SCH, "SemiBold", 1600, none);
        row("weight Bold", WEIGHT_SCH, "Bold", 2200, none);
        // Pen weights never raise the error here: an unknown or missing schematic weight counts as
        // bold, 2200, and a board weight that is no number as 0.
        row("unknown schematic weight, no error", WEIGHT_SCH, "Heavy", 2200, none);
        row("missing schematic weight", WEIGHT_SCH, "", 2200, none);
        row("board weight", WEIGHT_BRD, "1500", 1500, none);
        row("board weight not a number, no error", WEIGHT_BRD, "x", 0, none);
    }

    void decoders()
    {
        QFETCH(int, decoder);
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, error);
        QCOMPARE(decode(decoder, text), value);
        // The value alone cannot show a failure, as fallbacks are mostly valid values too, so the
        // flag is compared in each row. The text is looked at only where an error is expected.
        QCOMPARE(read_error_flag, quint8(error.isNull() ? 0 : 1));
        if (!error.isNull()) QCOMPARE(read_error_text, error);
    }

    void the_error_stays_and_names_the_latest_value()
    {
        layer_from_key_name(QStringLiteral("Top"));
        // A successful decoding in between must neither clear the flag nor change the text. Only
        // the next bad value replaces the text.
        QCOMPARE(yn_to_bool(QStringLiteral("N")), false);
        QCOMPARE(read_error_flag, quint8(1));
        QCOMPARE(read_error_text, QStringLiteral("layer=Top"));
        pad_shape_from_text(QStringLiteral("O"));
        QCOMPARE(read_error_text, QStringLiteral("shape=O"));
    }

    void encoders_round_trip_their_tables()
    {
        for (char p : {'T', 'L', 'R', 'B'}) QCOMPARE(position_from_text(position_to_text(p)), p);
        for (qint8 s = 0; s <= 4; ++s) QCOMPARE(pin_shape_from_text(pin_shape_to_text(s)), s);
        for (qint8 s = 0; s <= 3; ++s) QCOMPARE(port_shape_from_text(port_shape_to_text(s)), s);
        for (qint8 s = 0; s <= 4; ++s) QCOMPARE(power_shape_from_text(power_shape_to_text(s)), s);
        for (qint8 s = 0; s <= 2; ++s) QCOMPARE(pad_shape_from_text(pad_shape_to_text(s)), s);
        for (int l = 0; l <= 12; ++l) QCOMPARE(int(layer_from_key_name(layer_key_name(l))), l);
        for (quint8 t = 0; t <= 15; ++t)
            if (t != 14) QCOMPARE(object_type_from_name(object_type_name(t)), t);
        // For entry 0 of a table the comparison would hold even if its name were not recognised,
        // because 0 is also the fallback. The clear flag shows that each name was really found.
        QCOMPARE(read_error_flag, quint8(0));
        QCOMPARE(layer_key_name(10), QStringLiteral("SilkBottom"));
        QCOMPARE(pad_shape_to_text(2), QStringLiteral("RR"));
        QCOMPARE(pin_shape_to_text(4), QStringLiteral("DC"));
    }

    void encoders_outside_their_tables_give_empty_texts()
    {
        // Indexes just past the end, negative ones and 255 must not reach into the table. An empty
        // and a null string compare equal, so either would pass.
        QCOMPARE(layer_key_name(13), QString());
        QCOMPARE(layer_key_name(-1), QString());
        QCOMPARE(layer_key_name(255), QString());
        QCOMPARE(position_to_text('X'), QString());
        QCOMPARE(position_to_text(0), QString());
        QCOMPARE(pin_shape_to_text(5), QString());
        QCOMPARE(pin_shape_to_text(-1), QString());
        QCOMPARE(port_shape_to_text(4), QString());
        QCOMPARE(power_shape_to_text(5), QString());
        QCOMPARE(pad_shape_to_text(3), QString());
        QCOMPARE(object_type_name(14), QString());
        QCOMPARE(object_type_name(16), QString());
        QCOMPARE(object_type_name(255), QString());
    }

    void scalars()
    {
        QCOMPARE(bool_to_yn(true), QStringLiteral("Y"));
        QCOMPARE(bool_to_yn(false), QStringLiteral("N"));
        QCOMPARE(pen_weight_to_text(1000, true), QStringLiteral("Normal"));
        QCOMPARE(pen_weight_to_text(1600, true), QStringLiteral("SemiBold"));
        // Schematic weights other than the two named ones are written as Bold, and Bold reads as
        // 2200, so 1234 does not survive a save and a load.
        QCOMPARE(pen_weight_to_text(1234, true), QStringLiteral("Bold"));
        QCOMPARE(pen_weight_to_text(1500, false), QStringLiteral("1500"));
        QCOMPARE(pen_weight_to_text(-3, false), QStringLiteral("-3"));
        QCOMPARE(unit_index(QStringLiteral("thou")), quint8(2));
        QCOMPARE(unit_index(QStringLiteral("micron")), quint8(5));
        QCOMPARE(unit_index(QStringLiteral("inch")), quint8(1));
        // 0 is the index of millimetres and also the answer for an unknown name, so a caller
        // cannot tell the two apart.
        QCOMPARE(unit_index(QStringLiteral("MM")), quint8(0));
        QCOMPARE(unit_index(QStringLiteral("furlong")), quint8(0));
    }

    void points()
    {
        QCOMPARE(point_to_text(QPoint(-5, 7)), QStringLiteral("-5,7"));
        QCOMPARE(text_to_point(QStringLiteral("100,200")), QPoint(100, 200));
        // A missing or unreadable coordinate counts as 0, and numbers after the second are
        // ignored.
        QCOMPARE(text_to_point(QStringLiteral("5")), QPoint(5, 0));
        QCOMPARE(text_to_point(QString()), QPoint(0, 0));
        QCOMPARE(text_to_point(QStringLiteral("1,2,3")), QPoint(1, 2));
        QCOMPARE(text_to_point(QStringLiteral("a,3")), QPoint(0, 3));

        QVector<QPoint> list = {QPoint(9, 9)};
        // New points are added behind those already in the list. The 3 has no partner and is
        // dropped.
        text_to_points(QStringLiteral("1,2,3"), list);
        QCOMPARE(list, (QVector<QPoint>{QPoint(9, 9), QPoint(1, 2)}));
        // The empty item between the commas still counts as a coordinate, so the pairs are 1 with
        // 0 and 3 with 4.
        text_to_points(QStringLiteral("1,,3,4"), list);
        QCOMPARE(list, (QVector<QPoint>{QPoint(9, 9), QPoint(1, 2), QPoint(1, 0), QPoint(3, 4)}));
        text_to_points(QString(), list);
        text_to_points(QStringLiteral("7"), list);
        // Neither an empty text nor a single number makes a point, unlike text_to_point, which
        // reads a lone 5 as (5, 0).
        QCOMPARE(list.size(), 4);
        QCOMPARE(points_to_text(list), QStringLiteral("9,9,1,2,1,0,3,4"));
        QCOMPARE(points_to_text({}), QString());
        QCOMPARE(read_error_flag, quint8(0));
    }

    void rect_from_corners_orders_the_corners()
    {
        // Width and height are the plain differences, 10 and 15, whichever corner comes first.
        QCOMPARE(rect_from_corners(10, 20, 0, 5), QRect(0, 5, 10, 15));
        QCOMPARE(rect_from_corners(0, 5, 10, 20), QRect(0, 5, 10, 15));
        QCOMPARE(rect_from_corners(3, 3, 3, 3), QRect(3, 3, 0, 0));
        const int min = std::numeric_limits<qint32>::min();
        const int max = std::numeric_limits<qint32>::max();
        // The widest possible rectangle: its width does not fit an int, so only the edges are
        // checked. QRect puts the right edge one below left plus width, hence max - 1.
        const QRect wide = rect_from_corners(max, 0, min, 0);
        QCOMPARE(wide.left(), min);
        QCOMPARE(wide.right(), max - 1);
    }

    void spare_codecs()
    {
        QCOMPARE(numbered_names_to_text({{QStringLiteral("a"), 1}, {QStringLiteral("b"), -2}}),
                 QStringLiteral("1,a,-2,b"));
        QCOMPARE(numbered_names_to_text({}), QString());
        QList<numbered_name> names = {{QStringLiteral("old"), 5}};
        // Unlike text_to_points, this replaces the list: the old entry is gone. The pairs are 1
        // with a and x with an empty name, where x is no number and gives 0. The final 3 has no
        // name and is dropped.
        text_to_numbered_names(QStringLiteral("1,a,x,,3"), names);
        QCOMPARE(names.size(), 2);
        QCOMPARE(names[0].number, 1);
        QCOMPARE(names[0].name, QStringLiteral("a"));
        QCOMPARE(names[1].number, 0);
        QCOMPARE(names[1].name, QString());
        QCOMPARE(char_code_to_text(0xE9), QStringLiteral("é"));
        // Only the first character counts, and it must fit one byte: the omega is U+03A9 and gives
        // 0, the same as an empty text.
        QCOMPARE(text_to_char_code(QStringLiteral("éa")), quint8(0xE9));
        QCOMPARE(text_to_char_code(QStringLiteral("Ω")), quint8(0));
        QCOMPARE(text_to_char_code(QString()), quint8(0));
    }
};

OSTREL_TEST_MAIN(test_encodings)
#include "test_encodings.moc"
