#include "dialogs/win_bill_of_materials.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/write_messages.h"
#include "editor/view.h"
#include "files/atomic_save.h"
#include "files/library_folders.h"
#include "model/document_data.h"
#include "model/document_kind.h"
#include "outputs/bill_of_materials.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTabWidget>

namespace {

// The schematic sheets of the open project in tab order; none outside projects.
QList<const document_data*> project_sheets()
{
    QList<const document_data*> sheets;
    if (dialogs_host().file_kind() != FILE_PROJECT || !dialogs_host().document_tabs()) return sheets;
    QTabWidget* tabs = dialogs_host().document_tabs();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QWidget* widget = tabs->widget(tab);
        if (dialogs_host().document_kind_of(widget) != DOCUMENT_SCHEMATIC) continue;
        sheets.append(static_cast<const myGraphicsView*>(widget));
    }
    return sheets;
}

void insert_top_row(QTableWidget& table, const QString& c0, const QString& c1, const QString& c2)
{
    table.insertRow(0);
    table.setItem(0, 0, new QTableWidgetItem(c0));
    table.setItem(0, 1, new QTableWidgetItem(c1));
    table.setItem(0, 2, new QTableWidgetItem(c2));
}

QString cell(const QTableWidget& table, int row, int column)
{
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
}

} // namespace

win_bill_of_materials::win_bill_of_materials(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Bill of Materials"));
    setModal(true);

    table.setParent(this);
    table.setFixedHeight(600);
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.setIconSize(QSize(24, 22));
    table.setFocusPolicy(Qt::NoFocus);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    group_by_value = new QCheckBox(tr("Group by Value"), this);
    group_by_value->setChecked(true);
    connect(group_by_value, &QCheckBox::stateChanged, this, &win_bill_of_materials::load_bom);
    buttons->addWidget(group_by_value);
    buttons->addStretch(1);
    auto* save = new QPushButton(tr("Save"), this);
    save->setAutoDefault(true);
    auto* copy = new QPushButton(tr("Copy to Clipboard"), this);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(save);
    buttons->addWidget(copy);
    buttons->addWidget(cancel);
    connect(save, &QPushButton::clicked, this, &win_bill_of_materials::save_as_csv);
    connect(copy, &QPushButton::clicked, this, &win_bill_of_materials::copy_to_clipboard);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Half the screen's width; on a small screen at least the width of the buttons
    // below, so that the table and its buttons end at the same edge.
    const QScreen* screen = QGuiApplication::primaryScreen();
    table.setFixedWidth(qMax(screen ? screen->geometry().width() / 2 : 640, buttons->sizeHint().width()));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(&table, 0, 0);
    grid->addLayout(buttons, 1, 0);

    load_bom();
}

void win_bill_of_materials::load_bom()
{
    const bool grouped = group_by_value->isChecked();
    table.setSortingEnabled(false);
    table.clear();
    table.setColumnCount(3);
    table.setRowCount(0);
    // The columns of a new table are inserted in front of the header's initial sort
    // column and push it out of range: the rows then start sorted by the first column,
    // descending, and keep whatever order the user clicks afterwards.
    QHeaderView* header = table.horizontalHeader();
    if (header->sortIndicatorSection() < 0 || header->sortIndicatorSection() >= 3)
        header->setSortIndicator(0, Qt::DescendingOrder);

    if (grouped)
        table.setHorizontalHeaderLabels({tr("Quantity"), tr("Ident"), tr("Value")});
    else
        table.setHorizontalHeaderLabels({tr("Ident"), tr("Value"), tr("Document")});
    // Shares of the table's width; on a small screen never narrower than the header's
    // own text and sort arrow, which would otherwise be cut. The arrow is hidden while
    // sorting is off, so the header is measured as it will be shown.
    header->setSortIndicatorShown(true);
    const int w = table.width();
    table.setColumnWidth(0, qMax(grouped ? w / 8 : w / 4, header->sectionSizeHint(0)));
    table.setColumnWidth(1, qMax(grouped ? w / 4 : w * 7 / 16, header->sectionSizeHint(1)));
    header->setStretchLastSection(true);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    for (const bom_part& part : bom_parts(project_sheets())) {
        if (!grouped) {
            insert_top_row(table, part.ident, part.value, part.sheets.join(QStringLiteral(", ")));
            continue;
        }
        int row = 0;
        while (row < table.rowCount() && cell(table, row, 2) != part.value) ++row;
        if (row == table.rowCount()) {
            insert_top_row(table, QStringLiteral("1"), part.ident, part.value);
            continue;
        }
        table.item(row, 0)->setText(QString::number(cell(table, row, 0).toInt() + 1));
        table.item(row, 1)->setText(cell(table, row, 1) + QStringLiteral(", ") + part.ident);
    }
    table.setSortingEnabled(true);
}

void make_bom_text(win_bill_of_materials* dialog)
{
    dialog->bom_text.clear();
    const QTableWidget& table = dialog->table;
    for (int row = 0; row < table.rowCount(); ++row)
        dialog->bom_text += bom_line({cell(table, row, 0), cell(table, row, 1), cell(table, row, 2)});
}

void win_bill_of_materials::copy_to_clipboard()
{
    make_bom_text(this);
    QApplication::clipboard()->setText(bom_text);
}

void win_bill_of_materials::save_as_csv()
{
    // An untitled project has no folder yet: the project folder then.
    const QString folder =
        dialogs_host().file_path().isEmpty() ? project_dir : QFileInfo(dialogs_host().file_path()).path();
    const QString path = save_bom_dialog(this, folder + QStringLiteral("/bom.txt"));
    if (path.isEmpty()) return;
    // The rows go straight onto the save file, line by line.
    const QTableWidget& rows = table;
    const auto row_cells = [&rows](int row) {
        return QStringList{cell(rows, row, 0), cell(rows, row, 1), cell(rows, row, 2)};
    };
    QSaveFile file;
    QString reason;
    if (open_save_file(file, path, &reason)) {
        if (write_bom_lines(&file, rows.rowCount(), row_cells, &reason)) {
            if (commit_save_file(file, QByteArray(), &reason)) return;
        } else {
            cancel_save_file(file);
        }
    }
    report_cannot_write(path, reason, WRITE_MESSAGE_NO_PERIOD);
}
