/*
 * Checks that the settings table, the live program variables and the INI store agree. Values go
 * from the store into the current field of each table row with load_settings, and from there into
 * the variables with settings_to_globals; globals_to_settings is the way back. A loaded or reset
 * value is therefore not seen in the variables until the second step has run, and the tests rely
 * on that order. Table, variables and store are shared by all the tests, which is why init puts
 * them back each time.
 */
#include "support/fixtures.h"
#include "support/test_main.h"

#include "app/globals.h"
#include "app/settings_store.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QColor>
#include <QSettings>

#include <functional>

using namespace ostrel_test;

namespace {

// Reads one live variable as a variant, for comparison with the factory table.
using live_reader = std::function<QVariant()>;

// Gives the colour as "#rrggbb" text, so the expected column can hold plain strings.
// QColor::name() leaves out the alpha value, so a difference in alpha alone goes unnoticed.
QVariant colour_row(int row) { return colour_table[row].colour.name(); }
QVariant layer_row(int row) { return layer_table[row].colour.name(); }

}  // namespace

// QTest keeps column values by meta-type, so the std::function must be declared as one before
// addColumn and QFETCH can use it. The macro specialises a Qt template and has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(live_reader)

class test_settings_table : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before every test function and, for the data-driven ones, before every data
    // row.
    void init()
    {
        reset_program_state();
        settings_store().clear();
        // Written after the clear, so that the file follows the emptied store. In the other order,
        // keys saved by an earlier test could be loaded again by a later one.
        write_settings_file();
    }

    // Builds one data row for each entry of settings_table, in the table's own order. The position
    // in the list is the table index, so an entry added to the table needs its line here at the
    // same place.
    void factory_values_reach_the_live_variables_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // A function is stored and not a value, because the data function runs once, before the
        // test body has changed anything. A value read here would be out of date when it is
        // compared.
        QTest::addColumn<live_reader>("live");

        struct row
        {
            const char* key;
            QVariant expected;
            live_reader live;
        };
        // The first 14 entries read colour_table rows 0 to 13, the next 13 read layer_table rows 0
        // to 12; PCB_colour_copper1, for example, is entry 14 + 7 = 21. Narrow variables are cast
        // to int so that the variant has the same type as the expected number.
        const QList<row> rows = {
            {"SCH_colour_background", "#646464", [] { return colour_row(0); }},
            {"SCH_colour_page", "#ffffff", [] { return colour_row(1); }},
            {"SCH_colour_grid", "#000000", [] { return colour_row(2); }},
            {"SCH_colour_selection", "#ff0000", [] { return colour_row(3); }},
            {"PCB_colour_background", "#000000", [] { return colour_row(4); }},
            {"PCB_colour_grid", "#ffffff", [] { return colour_row(5); }},
            {"PCB_colour_pad_through", "#00ff00", [] { return colour_row(6); }},
            {"PCB_colour_pad_top", "#00ff00", [] { return colour_row(7); }},
            {"PCB_colour_pad_bottom", "#ff0000", [] { return colour_row(8); }},
            {"PCB_colour_via", "#0000ff", [] { return colour_row(9); }},
            {"PCB_colour_buried_via", "#0000ff", [] { return colour_row(10); }},
            {"PCB_colour_ratsnest", "#ffffff", [] { return colour_row(11); }},
            {"PCB_colour_dynamic_ratsnest", "#ff0000", [] { return colour_row(12); }},
            {"PCB_colour_selection", "#ffffff", [] { return colour_row(13); }},
            {"SCH_colour_normal", "#000000", [] { return layer_row(0); }},
            {"SCH_colour_frame", "#000000", [] { return layer_row(1); }},
            {"SCH_colour_wire", "#0000ff", [] { return layer_row(2); }},
            {"PCB_colour_board", "#0000ff", [] { return layer_row(3); }},
            {"PCB_colour_pastetop", "#ff0000", [] { return layer_row(4); }},
            {"PCB_colour_silktop", "#ffff00", [] { return layer_row(5); }},
            {"PCB_colour_masktop", "#ff0000", [] { return layer_row(6); }},
            {"PCB_colour_copper1", "#00ff00", [] { return layer_row(7); }},
            {"PCB_colour_copper16", "#ff0000", [] { return layer_row(8); }},
            {"PCB_colour_maskbottom", "#ff0000", [] { return layer_row(9); }},
            {"PCB_colour_silkbottom", "#ff0000", [] { return layer_row(10); }},
            {"PCB_colour_pastebottom", "#ff0000", [] { return layer_row(11); }},
            {"PCB_colour_help", "#000000", [] { return layer_row(12); }},
            {"SCH_pen_width_normal", 1000, [] { return QVariant(sch_pen_width_normal); }},
            {"SCH_pen_width_frame", 1000, [] { return QVariant(sch_pen_width_frame); }},
            {"SCH_pen_width_wire", 1000, [] { return QVariant(sch_pen_width_wire); }},
            {"SCH_fill_polygon", 0, [] { return QVariant(int(sch_fill_polygon)); }},
            {"SCH_font_height", 10, [] { return QVariant(int(sch_font_height)); }},
            {"SCH_font_bold", 0, [] { return QVariant(int(sch_font_bold)); }},
            {"SCH_font_italic", 0, [] { return QVariant(int(sch_font_italic)); }},
            {"PCB_pen_width_copper", 1500, [] { return QVariant(pcb_pen_width_copper); }},
            {"PCB_pen_width_silk", 500, [] { return QVariant(pcb_pen_width_silk); }},
            {"PCB_pen_width_paste", 500, [] { return QVariant(pcb_pen_width_paste); }},
            {"PCB_pen_width_mask", 500, [] { return QVariant(pcb_pen_width_mask); }},
            {"PCB_pen_width_board", 500, [] { return QVariant(pcb_pen_width_board); }},
            {"PCB_pen_width_help", 500, [] { return QVariant(pcb_pen_width_help); }},
            {"PCB_fill_polygon", 0, [] { return QVariant(int(pcb_fill_polygon)); }},
            {"PCB_font_height", 10, [] { return QVariant(int(pcb_font_height)); }},
            {"PCB_font_bold", 0, [] { return QVariant(int(pcb_font_bold)); }},
            {"PCB_font_italic", 0, [] { return QVariant(int(pcb_font_italic)); }},
            {"PCB_pad_shape", 0, [] { return QVariant(int(pcb_pad_shape)); }},
            {"PCB_pad_width", 5511, [] { return QVariant(pcb_pad_width); }},
            {"PCB_pad_height", 5511, [] { return QVariant(pcb_pad_height); }},
            {"PCB_pad_layer_from", 7, [] { return QVariant(int(pcb_pad_layer_from)); }},
            {"PCB_pad_layer_to", 8, [] { return QVariant(int(pcb_pad_layer_to)); }},
            {"PCB_pad_drill", 3149, [] { return QVariant(pcb_pad_drill); }},
            {"PCB_via_width", 5511, [] { return QVariant(pcb_via_width); }},
            {"PCB_via_layer_from", 7, [] { return QVariant(int(pcb_via_layer_from)); }},
            {"PCB_via_layer_to", 8, [] { return QVariant(int(pcb_via_layer_to)); }},
            {"PCB_via_drill", 3149, [] { return QVariant(pcb_via_drill); }},
            {"SCH_artistic_grid", 2500.0, [] { return QVariant(sch_artistic_grid); }},
            {"PCB_grid_visible", 1, [] { return QVariant(int(pcb_grid_visible)); }},
            {"PCB_grid_size", 50.0, [] { return QVariant(pcb_grid_size); }},
            {"PCB_grid_thou", 1, [] { return QVariant(int(pcb_grid_thou)); }},
            {"PCB_grid_snap", int('I'), [] { return QVariant(int(pcb_grid_snap)); }},
            {"PCB_pad_via_filled", 0, [] { return QVariant(int(pcb_pad_via_filled)); }},
            {"PCB_ident_height", 8, [] { return QVariant(pcb_ident_height); }},
        };
        // Fails before any row is added when the table and this list differ in length, so a new
        // setting cannot go untested unnoticed.
        QCOMPARE(rows.size(), settings_count);
        // The tag starts with the index in two digits, as in "07 PCB_colour_pad_top", because the
        // test reads the table row back from it. Two digits are enough up to index 99.
        for (int i = 0; i < rows.size(); ++i)
            QTest::addRow("%02d %s", i, rows[i].key)
                << QString::fromLatin1(rows[i].key) << rows[i].expected << rows[i].live;
    }

    void factory_values_reach_the_live_variables()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        QFETCH(live_reader, live);
        // Takes the index from the tag: "07 PCB_colour_pad_top" gives "07", hence row 7.
        const int row = QString::fromLatin1(QTest::currentDataTag()).left(2).toInt();
        QCOMPARE(settings_table[row].key, key);

        // Scramble the live variables first, so that only the copy can restore them.
        for (settings_entry& e : settings_table) {
            // Each type gets a value that differs from its factory value: 5511 becomes 5512, 50.0
            // becomes 51.0, a bool is inverted, and #010203 is not among the expected colours. The
            // change is made in the table and reaches the variables through settings_to_globals.
            switch (e.type) {
            case SETTING_COLOUR: e.current = QColor(1, 2, 3); break;
            case SETTING_BOOL: e.current = !e.factory.toBool(); break;
            case SETTING_INT: e.current = e.factory.toInt() + 1; break;
            default: e.current = e.factory.toDouble() + 1.0; break;
            }
        }
        settings_to_globals();
        // Proves that the copy reaches this variable. Without it, a variable that
        // settings_to_globals passes over would still hold its factory value and the last
        // comparison would succeed for nothing.
        QVERIFY(live() != expected);

        load_settings();  // empty store: the factory values
        settings_to_globals();
        QCOMPARE(live(), expected);
    }

    // Changes one row each of colour, real, bool and int to something other than the factory
    // value, so that a row which fails to come back shows up.
    void the_store_round_trips_each_type()
    {
        const int page = settings_row(QStringLiteral("SCH_colour_page"));
        const int grid = settings_row(QStringLiteral("PCB_grid_size"));
        const int visible = settings_row(QStringLiteral("PCB_grid_visible"));
        const int snap = settings_row(QStringLiteral("PCB_grid_snap"));
        settings_table[page].current = QColor(0x12, 0x34, 0x56);
        settings_table[grid].current = 12.5;
        settings_table[visible].current = false;
        settings_table[snap].current = int('G');
        save_settings();
        // The values must be in the file before the store object is deleted, since the second
        // object has nothing else to read them from.
        write_settings_file();
        QVERIFY(QFile::exists(settings_file_path()));

        // A fresh store object reads the INI file that the first one wrote.
        delete settings;
        // Cleared straight after the delete, so that the calls below cannot reach the freed
        // object.
        settings = nullptr;
        // Wipes the changed values from the table first; whatever is found after the load can then
        // only have come from the file.
        reset_settings_to_factory();
        load_settings();
        settings_to_globals();
        QCOMPARE(colour_table[COLOUR_PAGE].colour, QColor(0x12, 0x34, 0x56));
        QCOMPARE(pcb_grid_size, 12.5);
        QCOMPARE(int(pcb_grid_visible), 0);
        QCOMPARE(pcb_grid_snap, qint8('G'));
        // Rows that were not changed come back as the factory values.
        QCOMPARE(pcb_pad_width, 5511);
        // The factory colour #646464, written by its components.
        QCOMPARE(colour_table[COLOUR_SCH_BACKGROUND].colour, QColor(0x64, 0x64, 0x64));
    }

    // The stored column is what the store holds, mostly text as an INI file gives it; the current
    // column is the value and the type that the table row must have after loading.
    void stored_texts_convert_by_the_row_type_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("current");
        QTest::newRow("colour name") << "SCH_colour_page" << QVariant("#00ff00") << QVariant(QColor(Qt::green));
        // A text that is no colour gives an invalid QColor and not the factory colour.
        QTest::newRow("no colour") << "SCH_colour_page" << QVariant("not a colour") << QVariant(QColor());
        // The snap letter is kept as its character code, and 78 is the code of 'N'.
        QTest::newRow("snap as number") << "PCB_grid_snap" << QVariant("78") << QVariant(int('N'));
        // Plain integers have no fallback either: a text without a number becomes 0, not the
        // factory 5511.
        QTest::newRow("int from junk") << "PCB_pad_width" << QVariant("wide") << QVariant(0);
        // Grid sizes are stricter than the other numbers. Junk, zero, a negative size, NaN and
        // infinity all give the factory size, 50.0 for the board and 2500.0 for the artistic grid,
        // while a usable 12.5 is kept.
        QTest::newRow("board grid from junk") << "PCB_grid_size" << QVariant("fine") << QVariant(50.0);
        QTest::newRow("bool from text") << "PCB_grid_thou" << QVariant("false") << QVariant(false);
        QTest::newRow("board grid 0") << "PCB_grid_size" << QVariant("0") << QVariant(50.0);
        QTest::newRow("board grid negative") << "PCB_grid_size" << QVariant(-5.0) << QVariant(50.0);
        QTest::newRow("board grid nan") << "PCB_grid_size" << QVariant("nan") << QVariant(50.0);
        QTest::newRow("artistic grid inf") << "SCH_artistic_grid" << QVariant("inf") << QVariant(2500.0);
        QTest::newRow("board grid kept") << "PCB_grid_size" << QVariant("12.5") << QVariant(12.5);
    }

    void stored_texts_convert_by_the_row_type()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, current);
        settings_store().setValue(key, stored);
        load_settings();
        const QVariant value = settings_table[settings_row(key)].current;
        // The type is compared first, because QVariant can treat values of different numeric types
        // as equal; the value check alone might accept an int where a double is due.
        QCOMPARE(value.userType(), current.userType());
        QCOMPARE(value, current);
    }

    // Sends the loaded values to the variables and back again, which shows that no row loses
    // anything in a variable of a narrower type.
    void a_copy_back_keeps_every_value()
    {
        load_settings();
        settings_to_globals();
        // A copy is needed, since globals_to_settings writes over the same current fields.
        QVariantList before;
        for (const settings_entry& e : settings_table) before.append(e.current);
        globals_to_settings();
        for (int i = 0; i < settings_count; ++i) {
            const QVariant& now = settings_table[i].current;
            if (settings_table[i].type == SETTING_BOOL) {
                QCOMPARE(now.userType(), int(QMetaType::Bool));  // true/false instead of 0/1
                QCOMPARE(now.toBool(), before[i].toBool());
            } else {
                QCOMPARE(now, before[i]);
            }
        }
    }

    // The reset touches the table alone. Code that wants the factory values in use has to call
    // settings_to_globals afterwards, as the second half does.
    void reset_leaves_the_live_variables_until_copied()
    {
        pcb_pad_width = 1234;
        layer_table[LAYER_COPPER_TOP].colour = Qt::magenta;
        reset_settings_to_factory();
        QCOMPARE(pcb_pad_width, 1234);
        QCOMPARE(layer_table[LAYER_COPPER_TOP].colour, QColor(Qt::magenta));
        settings_to_globals();
        QCOMPARE(pcb_pad_width, 5511);
        QCOMPARE(layer_table[LAYER_COPPER_TOP].colour, QColor(Qt::green));
    }
};

// The class is defined in this .cpp file, so the moc output is included after it, where the full
// definition is known.
OSTREL_TEST_MAIN(test_settings_table)
#include "test_settings_table.moc"
