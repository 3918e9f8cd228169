// The colour pages of the settings dialog at work: the name of the row under the mouse
// pointer is highlighted, and a click on a row picks its colour. The new colour shows
// in the row's swatch; the table takes it only at Ok.
#include "app/win_settings.h"

#include "dialogs/dialog_runner.h"

#include <QColorDialog>
#include <QCursor>
#include <QTableWidget>
#include <QTimer>

void win_settings::timeout()
{
    const QPoint pointer = QCursor::pos();
    hover_state found;
    for (QTableWidget* table : colour_tables()) {
        // A table on a tab that is not shown is under no pointer.
        if (!table || !table->isVisible()) continue;
        const QPoint at = table->viewport()->mapFromGlobal(pointer);
        if (!table->viewport()->rect().contains(at)) continue;
        if (QTableWidgetItem* cell = table->itemAt(at)) found = {table, cell->row()};
        break;
    }
    if (found.table == hover_row.table && found.row == hover_row.row) return;
    if (hover_row.table)
        if (QTableWidgetItem* name = hover_row.table->item(hover_row.row, 1)) name->setSelected(false);
    if (found.table)
        if (QTableWidgetItem* name = found.table->item(found.row, 1)) name->setSelected(true);
    hover_row = found;
}

void win_settings::change_color(QTableWidgetItem* cell)
{
    if (!cell) return;
    // The picker runs its own loop: no highlight moves behind it.
    if (hover_timer) hover_timer->stop();
    timeout();

    QTableWidget* table = cell->tableWidget();
    QTableWidgetItem* swatch = table ? table->item(cell->row(), 0) : nullptr;
    if (swatch) {
        QColorDialog picker(swatch->background().color(), nullptr);
        picker.setWindowTitle(QString());
        if (run_dialog(picker) == QDialog::Accepted && picker.selectedColor().isValid())
            swatch->setBackground(picker.selectedColor());
    }

    if (hover_timer) hover_timer->start(200);
}
