// The layer table in its three modes and the Layers dialog of a board: clicks on the
// icons switch the current document's flags at once, the view on screen follows, the
// status bar's layer box follows the active layer, and the table sizes itself to its
// rows.
#include "support/dialog_answers.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_edit_layers.h"
#include "app/win_main.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/my_layers.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

using namespace ostrel_test;

namespace {

constexpr int silk_top_row = 2;   // layer 5
constexpr int copper_top_row = 4; // layer 7

QPoint cell_centre(const My_Layers* table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

void click(My_Layers* table, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(table->viewport(), button, Qt::NoModifier, cell_centre(table, row, column));
}

bool has_icon(const My_Layers* table, int row, int column)
{
    const QTableWidgetItem* cell = table->item(row, column);
    return cell && !cell->icon().isNull();
}

// The flags of every board layer, to see that a click changed nothing.
QByteArray all_flags(const myGraphicsView* view)
{
    QByteArray flags;
    for (const layer_flag_set& f : view->layer_flags)
        flags += char(f.visible | f.printable << 1 | f.gerber << 2);
    flags += char(view->active_layer);
    return flags;
}

// A board in a shown window, with a wide silk track across the middle of the view.
struct shown_board
{
    shown_board()
    {
        open_project(window.window, {DOCUMENT_BOARD});
        view = active_view;
        document_fixture d(view, view->scene);
        d.wire(d.node(-50000, 0), d.node(50000, 0), LAYER_SILK_TOP, 20000)
            ->update_bounds(active_view, file_type);
        window->resize(900, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.window)) qWarning("window not exposed");
        view->view_fit_rect(-60000, -40000, 60000, 40000);
    }
    int silk_pixels()
    {
        const QImage image = view->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == layer_table[LAYER_SILK_TOP].colour;
        return n;
    }
    test_window window;
    myGraphicsView* view = nullptr;
};

} // namespace

class test_win_edit_layers : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // The ten board layers by key, with their swatches; on a new board every layer is
    // shown and CopperTop is active.
    void a_new_board_in_the_dialog()
    {
        test_window window;
        open_project(window.window, {DOCUMENT_BOARD});
        win_edit_layers dialog(window.window, modal_dialog_flags);
        My_Layers* table = dialog.table;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Layers"));
        QCOMPARE(table->rowCount(), 10);
        QCOMPARE(table->columnCount(), 3);
        const QStringList keys{"Board",        "PasteTop",   "SilkTop",    "MaskTop",     "CopperTop",
                               "CopperBottom", "MaskBottom", "SilkBottom", "PasteBottom", "Help"};
        for (int row = 0; row < 10; ++row) {
            QCOMPARE(table->item(row, 0)->text(), keys[row]);
            QCOMPARE(table->row_layer[row], row + 3);
            const QPixmap swatch = table->item(row, 0)->icon().pixmap(16, 16);
            QCOMPARE(swatch.toImage().pixelColor(8, 8), layer_table[row + 3].colour);
            QCOMPARE(has_icon(table, row, 1), row == copper_top_row);
            QVERIFY(has_icon(table, row, 2));
            QVERIFY(table->item(row, 1)->text().isEmpty());
        }
        QCOMPARE(table->columnWidth(1), 30);
        QCOMPARE(table->columnWidth(2), 30);
        QVERIFY(dialog.ok_button->isDefault());
        QCOMPARE(dialog.findChildren<QPushButton*>().size(), 1);
    }

    // The active layer's eye does nothing; a hidden layer's pen makes it active and
    // shown, and the status bar's layer box shows it; the tools follow the layer kind.
    void active_and_visible_layers()
    {
        test_window window;
        open_project(window.window, {DOCUMENT_BOARD});
        myGraphicsView* view = active_view;
        win_edit_layers dialog(window.window, modal_dialog_flags);
        My_Layers* table = dialog.table;

        const QByteArray before = all_flags(view);
        click(table, copper_top_row, 2);
        QCOMPARE(all_flags(view), before);
        QVERIFY(has_icon(table, copper_top_row, 2));

        click(table, silk_top_row, 2);
        QCOMPARE(view->layer_flags[LAYER_SILK_TOP].visible, quint8(0));
        QVERIFY(!has_icon(table, silk_top_row, 2));

        click(table, silk_top_row, 1);
        QCOMPARE(view->active_layer, quint8(LAYER_SILK_TOP));
        QCOMPARE(view->layer_flags[LAYER_SILK_TOP].visible, quint8(1));
        QVERIFY(has_icon(table, silk_top_row, 1) && has_icon(table, silk_top_row, 2));
        QVERIFY(!has_icon(table, copper_top_row, 1));
        QCOMPARE(window->layer_combo->currentText(), QStringLiteral("SilkTop"));

        dialog_answers answers;
        answers.then([&](QDialog&) { dialog.ok_button->click(); });
        QCOMPARE(run_dialog(dialog), int(QDialog::Accepted));
        QVERIFY(!window->action_wire->isEnabled());
        QVERIFY(window->action_polyline->isEnabled());

        // Escape closes it too, and what was clicked stays.
        win_edit_layers again(window.window, modal_dialog_flags);
        answers.then([&](QDialog& d) {
            click(again.table, 0, 2);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QCOMPARE(run_dialog(again), int(QDialog::Rejected));
        QCOMPARE(view->layer_flags[LAYER_BOARD].visible, quint8(0));
    }

    // A right click, and a left click under the last row, change nothing.
    void clicks_that_do_nothing()
    {
        test_window window;
        open_project(window.window, {DOCUMENT_BOARD});
        myGraphicsView* view = active_view;
        win_edit_layers dialog(window.window, modal_dialog_flags);
        My_Layers* table = dialog.table;
        table->setMinimumHeight(0);
        table->setMaximumHeight(QWIDGETSIZE_MAX);
        table->resize(table->width(), table->rows_extent().y() + 100);

        const QByteArray before = all_flags(view);
        click(table, silk_top_row, 2, Qt::RightButton);
        click(table, silk_top_row, 1, Qt::RightButton);
        const QRect last = table->visualRect(table->model()->index(9, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(last.center().x(), last.bottom() + 40));
        click(table, silk_top_row, 0);
        QCOMPARE(all_flags(view), before);
        QVERIFY(!table->currentItem());
    }

    // The print and Gerber tables: a click inverts the layer's flag and its icon, a
    // second click brings both back.
    void print_and_gerber_flags_data()
    {
        QTest::addColumn<char>("mode");
        QTest::newRow("print") << 'P';
        QTest::newRow("Gerber") << 'G';
    }

    void print_and_gerber_flags()
    {
        QFETCH(char, mode);
        test_window window;
        open_project(window.window, {DOCUMENT_BOARD});
        myGraphicsView* view = active_view;
        QWidget page;
        auto* table = new My_Layers;
        table->setParent(&page);
        table->mode_letter = mode;
        table->fill();
        QCOMPARE(table->columnCount(), 2);

        auto flag = [&](int layer) {
            return mode == 'P' ? view->layer_flags[layer].printable : view->layer_flags[layer].gerber;
        };
        // A new board writes every layer but Help.
        QCOMPARE(has_icon(table, 9, 1), bool(flag(LAYER_HELP)));
        const quint8 start = flag(LAYER_MASK_TOP);
        click(table, 3, 1);
        QCOMPARE(flag(LAYER_MASK_TOP), quint8(!start));
        QCOMPARE(has_icon(table, 3, 1), !start);
        click(table, 3, 1);
        QCOMPARE(flag(LAYER_MASK_TOP), start);
        QCOMPARE(has_icon(table, 3, 1), bool(start));
        // Only column 1 is a flag here.
        const QByteArray before = all_flags(view);
        click(table, 3, 0);
        QCOMPARE(all_flags(view), before);
    }

    // Two thirds of the screen: a table whose rows fit under that gets their height.
    void sizing_rule()
    {
        QCOMPARE(My_Layers::height_limit(QRect(0, 0, 1024, 768)), 512);
        QCOMPARE(My_Layers::height_limit(QRect(0, 0, 1024, 426)), 284);
        test_window window;
        open_project(window.window, {DOCUMENT_BOARD});
        win_edit_layers dialog(window.window, modal_dialog_flags);
        const int needed = dialog.table->rows_extent().y();
        QCOMPARE(needed, dialog.table->visualRect(dialog.table->model()->index(9, 0)).bottom() + 4);
        QCOMPARE(dialog.table->minimumHeight(), needed);
        QCOMPARE(dialog.table->maximumHeight(), needed);
    }

    // Hiding SilkTop in the dialog takes the silk track off the screen; showing it
    // again brings it back. And the picture of the dialog, for a person to look at.
    void hiding_a_layer_hides_it_in_the_view()
    {
        shown_board board;
        QVERIFY(board.silk_pixels() > 1000);
        board.window->operation_in_progress = true;

        dialog_answers answers;
        answers.then([&](QDialog& d) {
            auto& dialog = static_cast<win_edit_layers&>(d);
            QVERIFY(!board.window->operation_in_progress);
            click(dialog.table, silk_top_row, 2);
            QVERIFY(d.grab().save(artifact_path(QStringLiteral("dialog_layers.png")), "PNG"));
            // Nothing cut off: every row and the button are inside the dialog.
            const QRect rows = QRect(dialog.table->mapTo(&d, QPoint(0, 0)),
                                     QSize(dialog.table->width(), dialog.table->rows_extent().y()));
            QVERIFY(d.rect().contains(rows));
            QVERIFY(d.rect().contains(
                QRect(dialog.ok_button->mapTo(&d, QPoint(0, 0)), dialog.ok_button->size())));
            QVERIFY(dialog.table->columnWidth(0) >=
                    dialog.table->fontMetrics().horizontalAdvance("CopperBottom") + 24);
            dialog.ok_button->click();
        });
        board.window->documents_layers();
        QCOMPARE(answers.titles, QStringList({"Layers"}));
        QCOMPARE(board.view->layer_flags[LAYER_SILK_TOP].visible, quint8(0));
        QCOMPARE(board.silk_pixels(), 0);

        answers.then([&](QDialog& d) {
            click(static_cast<win_edit_layers&>(d).table, silk_top_row, 2);
            d.accept();
        });
        board.window->documents_layers();
        QVERIFY(board.silk_pixels() > 1000);
    }

    // With only an Info document there is no table to show.
    void no_graphic_document()
    {
        test_window window;
        open_project(window.window, {DOCUMENT_INFO});
        dialog_answers answers;
        window->documents_layers();
        QVERIFY(answers.titles.isEmpty());
    }
};

OSTREL_TEST_MAIN(test_win_edit_layers)
#include "test_win_edit_layers.moc"
