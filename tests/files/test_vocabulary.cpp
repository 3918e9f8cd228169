/*
 * Pins down the names, order, conditions and value formats of the XML vocabulary by comparing the
 * tables with spellings written out here. The element tests turn each table entry into one line of
 * text and also try the lookups from name to type and back, the conditions on attributes and the
 * nesting rules. The settings tests turn the whole settings table into one string, read single
 * values back and send changed values through the globals. Decoders report bad input through a
 * global error flag and text, and the settings table is global as well, so each test depends on
 * the reset in init().
 */
#include "support/fixtures.h"
#include "support/test_main.h"

#include "model/settings_table.h"
#include "files/encodings.h"
#include "files/vocabulary.h"

#include <QColor>

using namespace ostrel_test;

namespace {

// Indexed by the kind of an attribute, so the order must follow value_kind. A kind inserted in the
// middle needs its name at the same place, or every later kind is listed under the wrong name.
const char* const kind_names[] = {"int",      "text",     "point",    "points",    "yn",
                                  "layer",    "position", "pinshape", "portshape", "powershape",
                                  "padshape", "weight",   "real",     "colour"};
// Indexed by the condition of an attribute in the same way. The empty first entry stands for an
// attribute without a condition, which is then listed with no suffix.
const char* const condition_names[] = {"",           "[brd]", "[prj]", "[lib]",
                                       "[nosketch]", "[sch]", "[pcb]", "[txt]"};

// Gives one line per element, such as "node: index=int point=point". A condition follows the kind
// directly, as in "penwidth=weight[brd]".
QString listing(const element_entry& element)
{
    QString t = QString::fromLatin1(element.name) + QLatin1Char(':');
    // The three-argument arg() fills all places in one pass, so a percent sign in a name would not
    // be taken for a further place.
    for (const attribute_entry& a : element)
        t += QStringLiteral(" %1=%2%3")
                 .arg(QLatin1String(a.name), QLatin1String(kind_names[a.kind]),
                      QLatin1String(condition_names[a.when]));
    return t;
}

// Joins key=value for every row in table order, so a moved or renamed row changes the string as
// surely as a changed value does. Both the factory test and the round trip compare this string.
QString root_attributes()
{
    QStringList items;
    for (int row = 0; row < settings_count; ++row)
        items << settings_table[row].key + QLatin1Char('=') + setting_to_text(row);
    return items.join(QLatin1Char(' '));
}

} // namespace

class test_vocabulary : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row. Without clearing the flag, an error
    // provoked by one row would make the next row fail.
    void init()
    {
        reset_program_state();
        read_error_flag = 0;
        read_error_text.clear();
    }

    // The attributes of every element in writing order, as the files spell them.
    void elements_and_their_attributes()
    {
        QStringList got;
        for (quint8 t = 1; t <= 3; ++t) got << listing(root_element(t));
        // The argument picks the component: true gives the symbol and false the footprint.
        got << listing(document_element()) << listing(node_element()) << listing(component_element(true))
            << listing(component_element(false));
        // Numbers without an element give null and add no line. The expected list has 15 object
        // lines for the 16 numbers tried, so exactly one of them is unused.
        for (quint8 type = 0; type < 16; ++type)
            if (const element_entry* e = object_element(type)) got << listing(*e);
        // Neighbouring literals without a comma between them form one entry. A comma left out
        // between two elements would join them and shift all that follow.
        const QStringList expected = {
            "ostrelproject: version=text",
            "ostrelschsymbol: version=text",
            "ostrelpcbsymbol: version=text",
            "document: name=text type=text pagewidth=int[sch] pageheight=int[sch] organization=text[sch] "
            "title=text[sch] docnum=text[sch] rev=text[sch] date=text[sch] origin=point[pcb] html=text[txt]",
            "node: index=int point=point",
            "symbol: idstamp=int partcount=int part=int[prj] alias=text name=text value=text "
            "pinnumbervisible=yn "
            "pinnamevisible=yn ungatedpins=text footprintlink=text[prj] devices=text[lib] "
            "anchorpoint=point[prj]",
            "footprint: idstamp=int alias=text name=text value=text footprintlink=text "
            "anchorpoint=point[prj]",
            "wire: layer=layer node1=int node2=int penwidth=weight[brd]",
            "polyline: layer=layer points=points penwidth=weight",
            "ellipse: layer=layer point1=point width=int height=int fillpolygon=yn penwidth=weight",
            "rectangle: layer=layer point1=point width=int height=int fillpolygon=yn penwidth=weight",
            "polygon: layer=layer points=points penwidth=weight fillpolygon=yn",
            "text: layer=layer point1=point text=text height=int bold=yn italic=yn textposition=position "
            "textmirror=yn[brd]",
            "ident: layer=layer point1=point height=int[brd] bold=yn[brd] italic=yn[brd] "
            "textposition=position",
            "value: layer=layer point1=point textposition=position",
            "pin: layer=layer node1=int number=int name=text textposition=position shape=pinshape",
            "pad: layerfrom=layer layerto=layer node1=int number=int net=int[prj] shape=padshape width=int "
            "height=int drill=int",
            "via: layerfrom=layer layerto=layer node1=int net=int[prj] width=int drill=int",
            "port: layer=layer node1=int name=text textposition=position shape=portshape",
            "power: layer=layer node1=int name=text textposition=position shape=powershape showname=yn",
            "groundplane: layer=layer points=points net=text spacing=int grid=int style=int "
            "lines=points[nosketch]",
            "partpin: layer=layer part=int point1=point number=int name=text textposition=position "
            "shape=pinshape",
        };
        QCOMPARE(got, expected);
    }

    void object_elements_are_the_type_names()
    {
        // Runs past the last object type on purpose: where there is no element the type name must
        // be empty too, so the two tables cannot drift apart.
        for (quint8 type = 0; type < 20; ++type) {
            const element_entry* e = object_element(type);
            QCOMPARE(e != nullptr, !object_type_name(type).isEmpty());
            if (!e) continue;
            QCOMPARE(QString::fromLatin1(e->name), object_type_name(type));
            // The way back from name to number must land on the same type, which also rules out
            // two types sharing a name.
            QCOMPARE(object_type_of_element(object_type_name(type)), int(type));
            QCOMPARE(element_kind_of(object_type_name(type)), ELEMENT_OBJECT);
        }
        // A document is a known element but not an object, so the lookup answers -1. The next
        // check makes sure that such a miss is not reported as a read error.
        QCOMPARE(object_type_of_element(QStringLiteral("document")), -1);
        QCOMPARE(read_error_flag, quint8(0));
    }

    void roots_and_document_types()
    {
        QCOMPARE(QString::fromLatin1(root_name(1)), QStringLiteral("ostrelproject"));
        // Root names exist for 1 to 3 only; the numbers on either side give null.
        QCOMPARE(root_name(0), nullptr);
        QCOMPARE(root_name(4), nullptr);
        QCOMPARE(root_file_type(QStringLiteral("ostrelpcbsymbol")), quint8(3));
        // Names are matched with their case, and 0 means that the name is no root. Document types
        // cannot use 0 for that and answer -1 instead.
        QCOMPARE(root_file_type(QStringLiteral("OstrelProject")), quint8(0));
        QCOMPARE(document_type_from_name(QStringLiteral("txt")), 2);
        QCOMPARE(document_type_from_name(QStringLiteral("xyz")), -1);
        QCOMPARE(document_type_from_name(QString()), -1);
    }

    // What an absent attribute reads as is what its kind's decoder makes of an empty text.
    void missing_attributes_read_as_their_kind_says()
    {
        const QString empty;
        QCOMPARE(missing_value_of(VALUE_INT), MISSING_ZERO);
        QCOMPARE(empty.toInt(), 0);
        QCOMPARE(missing_value_of(VALUE_POINT), MISSING_ZERO);
        QCOMPARE(text_to_point(empty), QPoint(0, 0));
        QCOMPARE(missing_value_of(VALUE_POINTS), MISSING_EMPTY);
        QVector<QPoint> points;
        text_to_points(empty, points);
        QVERIFY(points.isEmpty());
        QCOMPARE(missing_value_of(VALUE_TEXT), MISSING_EMPTY);
        QCOMPARE(missing_value_of(VALUE_WEIGHT), MISSING_WEIGHT);
        // An absent weight has no single value: the second argument decides between 2200 and 0.
        // That is why it has a missing kind of its own rather than MISSING_ZERO.
        QCOMPARE(pen_weight_from_text(empty, true), 2200);
        QCOMPARE(pen_weight_from_text(empty, false), 0);
        // Must come before the loop below, which raises the flag itself. It shows that the
        // decoders called so far accept an empty text silently.
        QCOMPARE(read_error_flag, quint8(0));

        // These kinds have no neutral value, so an empty text is an error. The lambdas drop the
        // decoded result because only the flag matters here.
        const QList<std::pair<value_kind, std::function<void()>>> errors = {
            {VALUE_YN, [&] { yn_to_bool(empty); }},
            {VALUE_LAYER, [&] { layer_from_key_name(empty); }},
            {VALUE_POSITION, [&] { position_from_text(empty); }},
            {VALUE_PIN_SHAPE, [&] { pin_shape_from_text(empty); }},
            {VALUE_PORT_SHAPE, [&] { port_shape_from_text(empty); }},
            {VALUE_POWER_SHAPE, [&] { power_shape_from_text(empty); }},
            {VALUE_PAD_SHAPE, [&] { pad_shape_from_text(empty); }},
        };
        for (const auto& e : errors) {
            // Cleared for every entry; otherwise the error of the first decoder would hide a later
            // one that reports nothing.
            read_error_flag = 0;
            QCOMPARE(missing_value_of(e.first), MISSING_READ_ERROR);
            e.second();
            QCOMPARE(read_error_flag, quint8(1));
        }
    }

    void conditional_attributes()
    {
        const element_entry& wire = *object_element(0);
        // The positions used in this test are those of the listing above: 3 is penwidth[brd] of
        // the wire, 4 is net[prj] of the pad and 6 is lines[nosketch] of the ground plane. An
        // attribute inserted before one of them moves it.
        const attribute_entry& wire_pen = wire.attributes[3];
        attribute_context sheet;
        attribute_context board;
        board.board = true;
        QVERIFY(!attribute_applies(wire_pen, sheet));
        QVERIFY(attribute_applies(wire_pen, board));

        const attribute_entry& pad_net = object_element(9)->attributes[4];
        attribute_context project;
        project.project = true;
        QVERIFY(attribute_applies(pad_net, project));
        // The conditions are independent: a board outside a project still has no net on its pads.
        QVERIFY(!attribute_applies(pad_net, board));

        const attribute_entry& lines = object_element(13)->attributes[6];
        attribute_context sketched = board;
        sketched.sketch_mode = true;
        QVERIFY(attribute_applies(lines, board));
        QVERIFY(!attribute_applies(lines, sketched));

        // The symbol has 12 attributes. Eight carry no condition, three are [prj] and one is
        // [lib], so a project writes 8 + 3 = 11 and a library 8 + 1 = 9.
        const element_entry& symbol = component_element(true);
        int project_count = 0, library_count = 0;
        attribute_context library;
        for (const attribute_entry& a : symbol) {
            project_count += attribute_applies(a, project);
            library_count += attribute_applies(a, library);
        }
        QCOMPARE(project_count, 11);
        QCOMPARE(library_count, 9);

        // Name and type apply to every document. Type 0 adds the seven [sch] attributes and comes
        // to 9, while types 1 and 2 add one each, origin or html, and come to 3.
        int counts[3] = {};
        for (int type = 0; type < 3; ++type) {
            attribute_context document;
            document.project = true;
            document.document_type = type;
            for (const attribute_entry& a : document_element())
                counts[type] += attribute_applies(a, document);
        }
        QCOMPARE(counts[0], 9);
        QCOMPARE(counts[1], 3);
        QCOMPARE(counts[2], 3);
    }

    void where_elements_may_stand()
    {
        QCOMPARE(element_kind_of(QStringLiteral("ostrelschsymbol")), ELEMENT_ROOT);
        QCOMPARE(element_kind_of(QStringLiteral("document")), ELEMENT_DOCUMENT);
        QCOMPARE(element_kind_of(QStringLiteral("node")), ELEMENT_NODE);
        QCOMPARE(element_kind_of(QStringLiteral("footprint")), ELEMENT_COMPONENT);
        QCOMPARE(element_kind_of(QStringLiteral("bar")), ELEMENT_UNKNOWN);

        QVERIFY(element_allowed(PLACE_TOP, ELEMENT_ROOT));
        QVERIFY(!element_allowed(PLACE_TOP, ELEMENT_DOCUMENT));
        QVERIFY(element_allowed(PLACE_PROJECT, ELEMENT_DOCUMENT));
        QVERIFY(!element_allowed(PLACE_PROJECT, ELEMENT_NODE));
        // A root stands only at the top and cannot be nested in a project.
        QVERIFY(!element_allowed(PLACE_PROJECT, ELEMENT_ROOT));
        QVERIFY(!element_allowed(PLACE_LIBRARY_FILE, ELEMENT_DOCUMENT));
        QVERIFY(element_allowed(PLACE_LIBRARY_FILE, ELEMENT_COMPONENT));
        QVERIFY(!element_allowed(PLACE_LIBRARY_FILE, ELEMENT_OBJECT));
        for (element_kind k : {ELEMENT_NODE, ELEMENT_OBJECT, ELEMENT_COMPONENT})
            QVERIFY(element_allowed(PLACE_GRAPHIC_DOCUMENT, k));
        QVERIFY(!element_allowed(PLACE_GRAPHIC_DOCUMENT, ELEMENT_DOCUMENT));
        // Walks the kinds by number, so it relies on ELEMENT_UNKNOWN being the first and
        // ELEMENT_OBJECT the last. The third check reuses the same number as a place, to show that
        // an unknown element is refused there as well.
        for (int k = ELEMENT_UNKNOWN; k <= ELEMENT_OBJECT; ++k) {
            QVERIFY(!element_allowed(PLACE_INFO_DOCUMENT, element_kind(k)));
            QVERIFY(!element_allowed(PLACE_LEAF, element_kind(k)));
            QVERIFY(!element_allowed(element_place(k), ELEMENT_UNKNOWN));
        }
        QVERIFY(element_allowed(PLACE_PROJECT_COMPONENT, ELEMENT_OBJECT));
        // Nodes mark the difference between the two component places: inside a project component
        // they are refused, inside a library component they are allowed.
        QVERIFY(!element_allowed(PLACE_PROJECT_COMPONENT, ELEMENT_NODE));
        QVERIFY(element_allowed(PLACE_LIBRARY_COMPONENT, ELEMENT_NODE));
        QVERIFY(!element_allowed(PLACE_LIBRARY_COMPONENT, ELEMENT_COMPONENT));
        // A place number beyond the known ones must be answered with a plain refusal.
        QVERIFY(!element_allowed(element_place(200), ELEMENT_NODE));
    }

    // The project root as the factory settings spell it.
    void factory_settings_spelling()
    {
        // The literals form one string, so the space at the end of each is the separator between
        // two settings and must stay.
        const QString expected = QStringLiteral(
            "SCH_colour_background=#646464 SCH_colour_page=#ffffff SCH_colour_grid=#000000 "
            "SCH_colour_selection=#ff0000 PCB_colour_background=#000000 PCB_colour_grid=#ffffff "
            "PCB_colour_pad_through=#00ff00 PCB_colour_pad_top=#00ff00 PCB_colour_pad_bottom=#ff0000 "
            "PCB_colour_via=#0000ff PCB_colour_buried_via=#0000ff PCB_colour_ratsnest=#ffffff "
            "PCB_colour_dynamic_ratsnest=#ff0000 PCB_colour_selection=#ffffff SCH_colour_normal=#000000 "
            "SCH_colour_frame=#000000 SCH_colour_wire=#0000ff PCB_colour_board=#0000ff "
            "PCB_colour_pastetop=#ff0000 PCB_colour_silktop=#ffff00 PCB_colour_masktop=#ff0000 "
            "PCB_colour_copper1=#00ff00 PCB_colour_copper16=#ff0000 PCB_colour_maskbottom=#ff0000 "
            "PCB_colour_silkbottom=#ff0000 PCB_colour_pastebottom=#ff0000 PCB_colour_help=#000000 "
            "SCH_pen_width_normal=1000 SCH_pen_width_frame=1000 SCH_pen_width_wire=1000 SCH_fill_polygon=N "
            "SCH_font_height=10 SCH_font_bold=N SCH_font_italic=N PCB_pen_width_copper=1500 "
            "PCB_pen_width_silk=500 PCB_pen_width_paste=500 PCB_pen_width_mask=500 PCB_pen_width_board=500 "
            "PCB_pen_width_help=500 PCB_fill_polygon=N PCB_font_height=10 PCB_font_bold=N PCB_font_italic=N "
            "PCB_pad_shape=0 PCB_pad_width=5511 PCB_pad_height=5511 PCB_pad_layer_from=CopperTop "
            "PCB_pad_layer_to=CopperBottom PCB_pad_drill=3149 PCB_via_width=5511 "
            "PCB_via_layer_from=CopperTop "
            "PCB_via_layer_to=CopperBottom PCB_via_drill=3149 SCH_artistic_grid=2500 PCB_grid_visible=Y "
            "PCB_grid_size=50 PCB_grid_thou=Y PCB_grid_snap=73 PCB_pad_via_filled=N PCB_ident_height=8");
        QCOMPARE(root_attributes(), expected);
        // The spelling alone cannot show the kind of a row: 2500 looks the same as an integer and
        // as a real. Counting the kinds catches a row whose kind was changed while its text stayed
        // the same.
        int layers = 0, yn = 0, reals = 0, colours = 0;
        for (int row = 0; row < settings_count; ++row) {
            const value_kind k = setting_value_kind(row);
            layers += k == VALUE_LAYER;
            yn += k == VALUE_YN;
            reals += k == VALUE_REAL;
            colours += k == VALUE_COLOUR;
        }
        QCOMPARE(layers, 4);
        QCOMPARE(yn, 9);
        QCOMPARE(reals, 2);
        QCOMPARE(colours, 27);
    }

    void settings_read_back_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("error"); // null: no error
        // A null string, which the test tells from a real message with isNull().
        const QString none;
        auto row = [](const char* name, const char* key, const char* text, const QVariant& value,
                      const QString& error) {
            QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(text) << value << error;
        };
        row("colour", "PCB_colour_via", "#123456", QVariant(QColor(0x12, 0x34, 0x56)), none);
        row("yes", "SCH_font_bold", "Y", QVariant(true), none);
        row("no", "PCB_grid_visible", "N", QVariant(false), none);
        // A bad yes/no still yields a value, true, along with the error. The message names the
        // setting.
        row("bad yes/no", "SCH_font_bold", "X", QVariant(true), QStringLiteral("SCH_font_bold=X"));
        row("layer", "PCB_pad_layer_from", "SilkTop", QVariant(5), none);
        // Layer names are matched with their case. The result falls to layer 0, and the message
        // says "layer" instead of the key of the setting.
        row("bad layer", "PCB_via_layer_to", "coppertop", QVariant(0), QStringLiteral("layer=coppertop"));
        // An integer setting is handed back as the text itself; no number is made of it at this
        // stage.
        row("integer stays text", "PCB_grid_snap", "71", QVariant(QStringLiteral("71")), none);
        row("real", "SCH_artistic_grid", "12.5", QVariant(12.5), none);
        // A comma is taken as the decimal point, so "0,5" reads as 0.5.
        row("real with comma", "PCB_grid_size", "0,5", QVariant(0.5), none);
        // A grid must be positive and finite. Zero, negative, nan and inf are replaced by the
        // factory value, 50 or 2500, without an error.
        row("zero grid", "PCB_grid_size", "0", QVariant(50.0), none);
        row("negative grid", "PCB_grid_size", "-5", QVariant(50.0), none);
        row("nan grid", "SCH_artistic_grid", "nan", QVariant(2500.0), none);
        row("inf grid", "SCH_artistic_grid", "inf", QVariant(2500.0), none);
        // An empty text means the factory value. For the layer in the next row that is 8, the
        // number of CopperBottom.
        row("empty gives factory", "PCB_via_drill", "", QVariant(3149), none);
        row("empty layer gives factory", "PCB_pad_layer_to", "", QVariant(8), none);
    }

    void settings_read_back()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, error);
        const int row = settings_row(key);
        QVERIFY(row >= 0);
        QCOMPARE(setting_from_text(row, text), value);
        QCOMPARE(read_error_flag, quint8(error.isNull() ? 0 : 1));
        if (!error.isNull()) QCOMPARE(read_error_text, error);
    }

    // Non-default values survive writing, reading and applying.
    void settings_round_trip()
    {
        // The six values cover a colour, a yes/no, a real, a layer and two integers, and each
        // differs from its factory value, so a setting that fell back would show.
        settings_table[settings_row(QStringLiteral("PCB_colour_silktop"))].current = QColor(1, 2, 3);
        settings_table[settings_row(QStringLiteral("PCB_pad_via_filled"))].current = true;
        settings_table[settings_row(QStringLiteral("PCB_grid_size"))].current = 12.5;
        settings_table[settings_row(QStringLiteral("PCB_via_layer_from"))].current = 5;
        // The snap setting holds a character code: 'G' is 71, and that number is what gets
        // written.
        settings_table[settings_row(QStringLiteral("PCB_grid_snap"))].current = int('G');
        settings_table[settings_row(QStringLiteral("SCH_font_height"))].current = -3;
        const QString written = root_attributes();
        QStringList texts;
        // The texts must be taken before the reset below, which puts every current value back to
        // factory.
        for (int row = 0; row < settings_count; ++row) texts << setting_to_text(row);
        reset_settings_to_factory();
        for (int row = 0; row < settings_count; ++row)
            settings_table[row].current = setting_from_text(row, texts.at(row));
        // Carries the values out to the globals and back. A setting that the first step missed
        // would be overwritten by the second with whatever its global still held.
        settings_to_globals();
        globals_to_settings();
        QCOMPARE(root_attributes(), written);
        // Equal strings alone would also result if the changes had never reached the text, so the
        // changed values are looked for by name.
        QVERIFY(written.contains(QLatin1String("PCB_colour_silktop=#010203")));
        QVERIFY(written.contains(QLatin1String("PCB_via_layer_from=SilkTop")));
        QVERIFY(written.contains(QLatin1String("PCB_grid_size=12.5")));
        QVERIFY(written.contains(QLatin1String("PCB_grid_snap=71")));
        QVERIFY(written.contains(QLatin1String("SCH_font_height=-3")));
        QCOMPARE(read_error_flag, quint8(0));
    }

    void a_layer_setting_outside_the_table_is_written_empty()
    {
        // Layer 13 has no name, so the setting is written empty. Read back, an empty layer gives
        // the factory value, as the data rows above show.
        settings_table[settings_row(QStringLiteral("PCB_pad_layer_to"))].current = 13;
        QCOMPARE(setting_to_text(settings_row(QStringLiteral("PCB_pad_layer_to"))), QString());
        // Row numbers just outside the table, -1 and settings_count, give an empty text, and
        // reading into such a row gives an invalid value.
        QCOMPARE(setting_to_text(-1), QString());
        QCOMPARE(setting_to_text(settings_count), QString());
        QVERIFY(!setting_from_text(settings_count, QStringLiteral("1")).isValid());
    }
};

OSTREL_TEST_MAIN(test_vocabulary)
#include "test_vocabulary.moc"
