// The bill of materials: the parts of a project's sheets grouped by value or one row
// each, as tab-separated text on the clipboard and in a file, and the dialog that
// shows and saves it.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/file_contents.h"
#include "support/file_dialog_answers.h"
#include "support/fixtures.h"
#include "support/message_recorder.h"
#include "support/system_call_faults.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/win_bill_of_materials.h"
#include "editor/view.h"
#include "model/document_data.h"
#include "model/document_kind.h"
#include "outputs/bill_of_materials.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cerrno>

using namespace ostrel_test;

namespace {

QString clipboard_after_copy(win_bill_of_materials& dialog)
{
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    dialog.copy_to_clipboard();
    return QApplication::clipboard()->text();
}

QStringList headers(const QTableWidget& table)
{
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c) texts.append(table.horizontalHeaderItem(c)->text());
    return texts;
}

// A component on a sheet, without objects: the list reads only idents, values and
// idstamps.
myComponent* part(myGraphicsView* sheet, const QString& ident, const QString& value, qint32 idstamp = 0,
                  int gate = 1, int gates = 1)
{
    document_fixture doc(sheet, sheet->scene);
    myComponent* c = doc.component(ident.left(1), ident, value);
    c->idstamp = idstamp;
    c->part = gate;
    c->partcount = gates;
    return c;
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

const QByteArray example_grouped = "2\tR1, R2\t10k\n"
                                   "1\tD1\tred\n"
                                   "1\tR3\t1k\n"
                                   "1\tU1\tLM358\n"
                                   "1\tC1\t100n\n"
                                   "1\tJ1\tSupply 5V\n";

} // namespace

class test_bill_of_materials : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void init()
    {
        reset_program_state();
        QVERIFY(folder.isValid());
        current_path.clear();
    }

    // The example project: two sheets, the dual op-amp U1 with a gate on each, two 10k
    // resistors; its board and notes hold no parts of their own for the list.
    void the_example_project()
    {
        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        win_bill_of_materials dialog(w.window, modal_dialog_flags);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bill of Materials"));
        QVERIFY(dialog.group_by_value->isChecked());
        QCOMPARE(headers(dialog.table), (QStringList{"Quantity", "Ident", "Value"}));
        QCOMPARE(clipboard_after_copy(dialog), QString::fromUtf8(example_grouped));
        QCOMPARE(dialog.bom_text, QString::fromUtf8(example_grouped));
        dialog.show(); // the layout check looks at what is shown
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(save_and_check_layout(dialog, QStringLiteral("bill_of_materials_grouped.png")), QString());

        // One row per part; the op-amp's row names both sheets its gates stand on.
        dialog.group_by_value->setChecked(false);
        QCOMPARE(headers(dialog.table), (QStringList{"Ident", "Value", "Document"}));
        QCOMPARE(clipboard_after_copy(dialog), QStringLiteral("U1\tLM358\tSupply, Indicator\n"
                                                              "R3\t1k\tIndicator\n"
                                                              "R2\t10k\tSupply\n"
                                                              "R1\t10k\tSupply\n"
                                                              "J1\tSupply 5V\tSupply\n"
                                                              "D1\tred\tIndicator\n"
                                                              "C1\t100n\tSupply\n"));
        QCOMPARE(save_and_check_layout(dialog, QStringLiteral("bill_of_materials_ungrouped.png")), QString());
        QCOMPARE(messages.count(), 0);
    }

    // A part placed as four gates is one part to buy; components without an idstamp
    // count one by one.
    void gates_count_once()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC, DOCUMENT_SCHEMATIC, DOCUMENT_BOARD, DOCUMENT_INFO});
        myGraphicsView* s1 = tab_view(w.window, 0);
        myGraphicsView* s2 = tab_view(w.window, 1);
        part(s1, "U1", "TL074", 9, 1, 4);
        part(s1, "U1", "TL074", 9, 2, 4);
        part(s2, "U1", "TL074", 9, 3, 4);
        part(s2, "U1", "TL074", 9, 4, 4);
        part(s2, "U2", "TL074", 10, 1, 4);
        part(s1, "X1", "TL074");
        part(s2, "X2", "TL074");
        part(board_view, "U1", "TL074", 9); // the board's footprint is never listed
        win_bill_of_materials dialog(w.window, modal_dialog_flags);
        QCOMPARE(clipboard_after_copy(dialog), QStringLiteral("4\tU1, X1, U2, X2\tTL074\n"));
        dialog.group_by_value->setChecked(false);
        QCOMPARE(clipboard_after_copy(dialog), QStringLiteral("X2\tTL074\tSchematic 2\n"
                                                              "X1\tTL074\tSchematic 1\n"
                                                              "U2\tTL074\tSchematic 2\n"
                                                              "U1\tTL074\tSchematic 1, Schematic 2\n"));
    }

    // The list is made from the sheets it is handed, in their order, with no window and
    // no view around them: a part whose gates stand on two sheets names both, in the
    // order the sheets come.
    void parts_of_the_sheets_handed_in()
    {
        document_data power, logic;
        power.name = QStringLiteral("Power");
        logic.name = QStringLiteral("Logic");
        const auto add = [](document_data& sheet, const char* ident, const char* value, qint32 idstamp) {
            auto* c = new myComponent;
            c->name = QString::fromLatin1(ident);
            c->value = QString::fromLatin1(value);
            c->idstamp = idstamp;
            sheet.components.append(c);
        };
        add(power, "U1", "LM358", 7);
        add(power, "R1", "10k", 0);
        add(logic, "U2", "74HC00", 8);
        add(logic, "U1", "LM358", 7);
        add(logic, "R2", "10k", 0);

        const auto rows = [](const QList<bom_part>& parts) {
            QStringList texts;
            for (const bom_part& p : parts) texts.append(bom_line({p.ident, p.value, p.sheets.join(',')}));
            return texts;
        };
        QCOMPARE(rows(bom_parts({&logic, &power})),
                 (QStringList{"U2\t74HC00\tLogic\n", "U1\tLM358\tLogic,Power\n", "R2\t10k\tLogic\n",
                              "R1\t10k\tPower\n"}));
        QCOMPARE(rows(bom_parts({&power})), (QStringList{"U1\tLM358\tPower\n", "R1\t10k\tPower\n"}));
        QVERIFY(bom_parts({}).isEmpty());
        qDeleteAll(power.components);
        qDeleteAll(logic.components);
    }

    // A TAB or line end inside a text would add a field or break a line: each becomes
    // a blank. Values compare exactly, case and all; an empty value is a value.
    void texts_stay_in_their_cells()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = tab_view(w.window, 0);
        sheet->name = QStringLiteral("Main\tsheet");
        part(sheet, "R1",
             "4\xc2\xb5"
             "7"); // 4µ7 (not a real resistor, but a UTF-8 value)
        part(sheet, "C1", "10n\t50V\r\nX7R");
        part(sheet, "C2", "10N");
        part(sheet, "C3", "");
        part(sheet, "C4", "");
        win_bill_of_materials dialog(w.window, modal_dialog_flags);
        const QString grouped = clipboard_after_copy(dialog);
        QCOMPARE(grouped, QString::fromUtf8("2\tC3, C4\t\n"
                                            "1\tC2\t10N\n"
                                            "1\tC1\t10n 50V  X7R\n"
                                            "1\tR1\t4\xc2\xb5"
                                            "7\n"));
        for (const QString& line : grouped.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QCOMPARE(line.count(QLatin1Char('\t')), 2);
        dialog.group_by_value->setChecked(false);
        QVERIFY(clipboard_after_copy(dialog).contains(QStringLiteral("C1\t10n 50V  X7R\tMain sheet\n")));
    }

    // The rows follow the header: the first column descending at first, as text, so
    // that 9 comes before 10; a click on the header turns the order, and a refill keeps
    // the user's choice.
    void rows_sort_as_text()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = tab_view(w.window, 0);
        for (int i = 1; i <= 9; ++i) part(sheet, QStringLiteral("R%1").arg(i), "1k");
        for (int i = 1; i <= 10; ++i) part(sheet, QStringLiteral("C%1").arg(i), "1u");
        win_bill_of_materials dialog(w.window, modal_dialog_flags);
        QCOMPARE(dialog.table.item(0, 0)->text(), QStringLiteral("9"));
        QCOMPARE(dialog.table.item(1, 0)->text(), QStringLiteral("10"));
        dialog.table.horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        QCOMPARE(dialog.table.item(0, 0)->text(), QStringLiteral("10"));
        dialog.load_bom();
        QCOMPARE(dialog.table.item(0, 0)->text(), QStringLiteral("10"));
        QVERIFY(clipboard_after_copy(dialog).startsWith(QStringLiteral("10\tC1, C2,")));
    }

    // Saving over an existing file replaces it only after "Yes" in the file dialog's
    // question; after "No" the old file stays byte for byte and nothing is written.
    void saving_over_an_existing_file_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << 0;
        QTest::newRow("no") << 1;
    }
    void saving_over_an_existing_file()
    {
        QFETCH(int, answer);
        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        current_path = folder.filePath(QStringLiteral("Reference_Indicator.osp"));
        const QString target = folder.filePath(QStringLiteral("parts.txt"));
        const QByteArray old_bytes("the list of last week\n");
        write_file(target, old_bytes);

        win_bill_of_materials dialog(w.window, modal_dialog_flags);
        dialog_answers dialogs;
        QString start_folder, title, filter;
        dialogs.then([&](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            title = files.windowTitle();
            filter = files.nameFilters().join(QLatin1Char(';'));
            start_folder = files.directory().absolutePath();
            files.selectFile(target);
            d.accept();
        });
        messages.answer({answer});
        button(dialog, QStringLiteral("Save"))->click();

        QCOMPARE(title, QStringLiteral("Save As CSV file"));
        QCOMPARE(filter, QStringLiteral("CSV file (*.txt)"));
        QCOMPARE(start_folder, folder.path());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text,
                 QStringLiteral("parts.txt already exists.\nDo you want to replace it?"));
        QCOMPARE(file_bytes(target), answer == 0 ? example_grouped : old_bytes);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("parts.txt")});
    }

    // A name without suffix gets ".txt"; a file that can't be written gives the
    // outputs' message without a final period, and the dialog stays.
    void saving_to_new_and_unwritable_files()
    {
        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        win_bill_of_materials dialog(w.window, modal_dialog_flags);
        file_dialog_answers files;
        files.answer(folder.filePath(QStringLiteral("parts")));
        const QString blocked = folder.filePath(QStringLiteral("no such folder/bom.txt"));
        files.answer(blocked);
        dialog.save_as_csv();
        QCOMPARE(files.last().start, QFileInfo(current_path).path() + QStringLiteral("/bom.txt"));
        QCOMPARE(files.last().title, QStringLiteral("Save As CSV file"));
        QCOMPARE(file_bytes(folder.filePath(QStringLiteral("parts.txt"))), example_grouped);
        QCOMPARE(messages.count(), 0);

        dialog.save_as_csv();
        QCOMPARE(messages.count(), 1);
        const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(blocked);
        QVERIFY2(messages.last().text.startsWith(prefix), qPrintable(messages.last().text));
        QVERIFY(messages.last().text.size() > prefix.size());
        QVERIFY(!messages.last().text.endsWith(QLatin1Char('.')));
        QCOMPARE(messages.last().parent, w.window);
        QVERIFY(!QFileInfo::exists(blocked));
    }

    // A disk with no room left, or one that fails at the sync: the message with the
    // system's reason, the previous list byte for byte and nothing beside it.
    void a_failing_disk_keeps_the_previous_file_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("no room") << -1;
        QTest::newRow("sync error") << int(FAIL_SYNC);
    }
    void a_failing_disk_keeps_the_previous_file()
    {
        QFETCH(int, fault);
        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        QTemporaryDir own; // nothing else in it
        const QString target = own.filePath(QStringLiteral("bom.txt"));
        const QByteArray old_bytes("the list of last week\n");
        write_file(target, old_bytes);
        win_bill_of_materials dialog(w.window, modal_dialog_flags);
        file_dialog_answers files;
        files.answer(target);
        if (fault < 0) {
            file_size_limit full{0};
            QVERIFY(full.active());
            dialog.save_as_csv();
        } else {
            system_call_fault failing(failing_call(fault), own.path());
            dialog.save_as_csv();
            QVERIFY(failing.failures() > 0);
        }
        QCOMPARE(messages.count(), 1);
        const QString reason = qt_error_string(fault < 0 ? EFBIG : EIO);
        QCOMPARE(messages.last().text, QStringLiteral("Cannot write file %1:\n%2").arg(target, reason));
        QCOMPARE(messages.last().parent, w.window);
        QCOMPARE(file_bytes(target), old_bytes);
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("bom.txt")});
    }

    // Outside a project the table stays empty under its headers: an empty file, an
    // empty clipboard.
    void outside_a_project()
    {
        test_window w;
        open_symbol_file(w.window, 2);
        part(active_view, "U1", "TL072");
        win_bill_of_materials dialog(w.window, modal_dialog_flags);
        QCOMPARE(dialog.table.rowCount(), 0);
        QCOMPARE(headers(dialog.table), (QStringList{"Quantity", "Ident", "Value"}));
        QCOMPARE(clipboard_after_copy(dialog), QString());
        file_dialog_answers files;
        files.answer(folder.filePath(QStringLiteral("empty.txt")));
        dialog.save_as_csv();
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("empty.txt"))));
        QCOMPARE(file_bytes(folder.filePath(QStringLiteral("empty.txt"))), QByteArray());
    }

    // The window's command runs the dialog, grouped every time it opens.
    void the_bill_of_materials_command()
    {
        test_window w;
        message_recorder messages;
        QVERIFY(w->open_file(source_path(QStringLiteral("Projects/Reference_Indicator.osp"))));
        QVERIFY(w->action_bom->isEnabled());
        dialog_answers dialogs;
        QStringList texts;
        const auto copy_and_close = [&](QDialog& d) {
            auto& bom = static_cast<win_bill_of_materials&>(d);
            QCOMPARE(bom.parentWidget(), main_window);
            QVERIFY(bom.group_by_value->isChecked());
            bom.copy_to_clipboard();
            texts.append(bom.bom_text);
            bom.group_by_value->setChecked(false);
            button(bom, QStringLiteral("Cancel"))->click();
        };
        dialogs.then(copy_and_close);
        dialogs.then(copy_and_close);
        w->action_bom->trigger();
        w->action_bom->trigger();
        QCOMPARE(dialogs.titles, (QStringList{"Bill of Materials", "Bill of Materials"}));
        QCOMPARE(dialogs.results, (QList<int>{QDialog::Rejected, QDialog::Rejected}));
        QCOMPARE(texts,
                 (QStringList{QString::fromUtf8(example_grouped), QString::fromUtf8(example_grouped)}));
    }
};

OSTREL_TEST_MAIN(test_bill_of_materials)
#include "test_bill_of_materials.moc"
