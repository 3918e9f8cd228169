// Idents and numbers for new parts, pins and pads: the first free ident over every
// document of the project (the board too), exact and case-sensitive, with or without the
// floating copies; the first free pin and pad numbers of a symbol or footprint; and the
// renumbering of a paste buffer, where each new ident counts for the next.
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "editor/clipboard.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QRandomGenerator>

using ostrel_test::document_fixture;
using ostrel_test::tab_view;
using ostrel_test::test_window;

namespace {

myComponent* part(myGraphicsView* v, const QString& alias, const QString& ident)
{
    return document_fixture(v, v->scene).component(alias, ident, QString());
}

// A floating copy of a part with the alias and ident (the buffer owns it).
myComponent* floating_part(const QString& alias, const QString& ident)
{
    myComponent* c = new myComponent;
    c->alias = alias;
    c->name = ident;
    paste_buffer.components.append(c);
    return c;
}

} // namespace

class test_idents : public QObject
{
    Q_OBJECT

private slots:
    void init() { ostrel_test::reset_program_state(); }
    void cleanup() { paste_discard(); }

    void first_free_ident_data()
    {
        QTest::addColumn<QStringList>("on_sheet");
        QTest::addColumn<QStringList>("on_board");
        QTest::addColumn<QStringList>("floating");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("with_floating");
        QTest::addColumn<QString>("without_floating");
        QTest::newRow("a gap") << QStringList{"R1", "R2", "R4"} << QStringList{} << QStringList{} << "R" << "R3"
                               << "R3";
        QTest::newRow("case counts") << QStringList{"r1", "R10"} << QStringList{} << QStringList{} << "R" << "R1"
                                     << "R1";
        QTest::newRow("board-only ident") << QStringList{"R1"} << QStringList{"R2"} << QStringList{} << "R"
                                          << "R3" << "R3";
        QTest::newRow("other prefixes") << QStringList{"C1", "RN1"} << QStringList{"R"} << QStringList{} << "R"
                                        << "R1" << "R1";
        QTest::newRow("a floating copy") << QStringList{"U1"} << QStringList{} << QStringList{"U2"} << "U"
                                         << "U3" << "U2";
    }
    void first_free_ident()
    {
        QFETCH(QStringList, on_sheet);
        QFETCH(QStringList, on_board);
        QFETCH(QStringList, floating);
        QFETCH(QString, prefix);
        QFETCH(QString, with_floating);
        QFETCH(QString, without_floating);
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        myGraphicsView* sheet = tab_view(w.window, 0);
        myGraphicsView* board = tab_view(w.window, 1);
        for (const QString& ident : on_sheet) part(sheet, prefix, ident);
        for (const QString& ident : on_board) part(board, prefix, ident);
        for (const QString& ident : floating) floating_part(prefix, ident);
        QCOMPARE(w->first_free_ident(prefix, true), with_floating);
        QCOMPARE(w->first_free_ident(prefix, false), without_floating);
        QVERIFY(w->ident_is_free(with_floating, true));
        for (const QString& ident : on_sheet + on_board) QVERIFY(!w->ident_is_free(ident, false));
        for (const QString& ident : floating) {
            QVERIFY(!w->ident_is_free(ident, true));
            QVERIFY(w->ident_is_free(ident, false));
            QCOMPARE(paste_find_component(ident)->name, ident);
        }
        for (const QString& ident : on_board) {
            QCOMPARE(w->find_view_with_ident(ident, false), board);
            QVERIFY(!w->find_view_with_ident(ident, true));
        }
    }

    // Copies of R1 and R2 on a sheet that holds R3 too get R4 and R5; each new ident
    // counts for the next, and the old ident of a copy (R5) blocks no other copy.
    void renumbered_copies_count_for_each_other()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = tab_view(w.window, 0);
        for (const char* ident : {"R1", "R2", "R3", "C1"}) part(sheet, QString::fromLatin1(ident).left(1), ident);
        floating_part(QStringLiteral("R"), QStringLiteral("R1"));
        floating_part(QStringLiteral("C"), QStringLiteral("C7"));
        floating_part(QStringLiteral("R"), QStringLiteral("R2"));
        floating_part(QStringLiteral("R"), QStringLiteral("R5"));
        paste_renumber(active_view);
        QStringList names;
        for (const myComponent* c : qAsConst(paste_buffer.components)) names << c->name;
        QCOMPARE(names, (QStringList{"R4", "C2", "R5", "R6"}));
    }

    // The renumbering gives what a search of every ident in use gives, each copy in
    // turn with the copies before it counted, on random projects full of idents that
    // only look alike: aliases that begin other aliases (R, R1, RN), leading zeros,
    // other case, digits of another script, an empty alias, numbers that one alias's
    // new ident takes from another (R + 11 is R1 + 1).
    void renumbering_matches_a_search_of_every_ident()
    {
        test_window w;
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_BOARD});
        myGraphicsView* sheet = tab_view(w.window, 0);
        myGraphicsView* board = tab_view(w.window, 1);
        const QStringList aliases{"R", "R1", "RN", "r", "", "U", "U1"};
        const QStringList tails{"", "0", "00", QString(QChar(0x0661)), "x"};
        QRandomGenerator random(1234);
        const auto any_ident = [&] {
            QString ident = aliases.at(int(random.bounded(aliases.size())));
            if (random.bounded(6) == 0) ident += tails.at(int(random.bounded(tails.size())));
            ident += QString::number(random.bounded(1, 40));
            if (random.bounded(10) == 0) ident += tails.at(int(random.bounded(tails.size())));
            return ident;
        };
        for (int trial = 0; trial < 200; ++trial) {
            for (myGraphicsView* v : {sheet, board}) v->view_clear_components();
            paste_discard();
            for (int i = int(random.bounded(120)); i-- > 0;)
                part(random.bounded(2) ? sheet : board, QString(), any_ident());
            // Now and then every number of an alias taken up to some length.
            if (trial % 4 == 0)
                for (int i = int(random.bounded(20, 90)); i > 0; --i)
                    part(board, QString(), aliases.at(trial / 4 % aliases.size()) + QString::number(i));
            for (int i = int(random.bounded(1, 30)); i-- > 0;)
                floating_part(aliases.at(int(random.bounded(aliases.size()))), any_ident());

            QSet<QString> used;
            for (const myGraphicsView* v : {sheet, board})
                for (const myComponent* c : v->components) used.insert(c->name);
            QHash<QString, qint64> next_of_alias;
            QStringList expected;
            for (const myComponent* c : qAsConst(paste_buffer.components)) {
                qint64 n = next_of_alias.value(c->alias, 1);
                while (used.contains(c->alias + QString::number(n))) ++n;
                expected << c->alias + QString::number(n);
                used.insert(expected.last());
                next_of_alias.insert(c->alias, n + 1);
            }

            paste_renumber(active_view);
            QStringList names;
            for (const myComponent* c : qAsConst(paste_buffer.components)) names << c->name;
            QCOMPARE(names, expected);
        }
    }

    // A renumbered copy's ident label is measured with its new text.
    void a_renumbered_label_is_bounded_anew()
    {
        test_window w;
        vector_font_dir = ostrel_test::source_path(QStringLiteral("Internal_Vector_Font"));
        w->load_vector_font();
        ostrel_test::open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = tab_view(w.window, 0);
        for (int i = 1; i <= 9; ++i) part(sheet, QStringLiteral("R"), QStringLiteral("R%1").arg(i));
        myComponent* copy = floating_part(QStringLiteral("R"), QStringLiteral("R1"));
        object_data* label = new object_data(OBJ_IDENT);
        label->layerfrom = label->layerto = LAYER_NORMAL;
        label->font_height = 10;
        label->textposition = POS_RIGHT;
        copy->append_object(label);
        label->update_bounds(active_view, file_type);
        copy->update_bounds();
        const int narrow = label->bounds.width();
        QVERIFY(narrow > 0);
        paste_renumber(active_view);
        QCOMPARE(copy->name, QStringLiteral("R10"));
        QVERIFY(label->bounds.width() > narrow);
        QCOMPARE(copy->bounds, label->bounds);
    }

    // Pins and partpins share one number space, pads have their own; free pins, partpins
    // and pads of the buffer are renumbered in list order.
    void first_free_pin_and_pad_numbers()
    {
        test_window w;
        ostrel_test::open_symbol_file(w.window, 1);
        document_fixture doc(active_view, active_scene);
        doc.pin(nullptr, doc.node(0, 0), 1);
        doc.pin(nullptr, doc.node(0, 10000), 2);
        doc.object(OBJ_PARTPIN, LAYER_NORMAL)->number = 3;
        doc.pad(nullptr, doc.node(0, 20000), 1, 1000, 1000, 0);
        QCOMPARE(w->first_free_pin_number(false), 4);
        QCOMPARE(w->first_free_pad_number(false), 2);
        QCOMPARE(active_view->view_find_pin(3)->type, quint8(OBJ_PARTPIN));

        object_data* floating_pin = new object_data(OBJ_PIN);
        floating_pin->number = 4;
        paste_buffer.objects.append(floating_pin);
        object_data* floating_pad = new object_data(OBJ_PAD);
        floating_pad->number = 2;
        paste_buffer.objects.append(floating_pad);
        object_data* floating_partpin = new object_data(OBJ_PARTPIN);
        floating_partpin->number = 1;
        paste_buffer.objects.append(floating_partpin);
        QCOMPARE(w->first_free_pin_number(true), 5);
        QCOMPARE(w->first_free_pad_number(true), 3);
        QCOMPARE(paste_find_pin(4), floating_pin);
        QCOMPARE(paste_find_pad(2), floating_pad);
        QVERIFY(!paste_find_pad(4));

        paste_renumber(active_view);
        QCOMPARE(floating_pin->number, 4);
        QCOMPARE(floating_pad->number, 2);
        QCOMPARE(floating_partpin->number, 5);
    }
};

OSTREL_TEST_MAIN(test_idents)
#include "test_idents.moc"
