// The update report of the netlist update: its findings line by line, then the
// board's counts (model/reports.cpp).
#include "dialogs/win_report.h"

#include "dialogs/dialog_host.h"
#include "editor/view.h"
#include "model/ratsnest.h"
#include "model/reports.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

win_report::win_report(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Report"));
    setModal(true);
    QGridLayout* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    message_list = new QListWidget(this);
    message_list->setSelectionMode(QAbstractItemView::SingleSelection);
    message_list->setIconSize(QSize(24, 22));
    message_list->setFocusPolicy(Qt::NoFocus);
    message_list->setFixedHeight(300);
    totals_label = new QLabel(this);
    ratsnest_label = new QLabel(this);
    grid->addWidget(message_list, 0, 0);
    grid->addWidget(totals_label, 2, 0);
    grid->addWidget(ratsnest_label, 3, 0);
    grid->addLayout(button_row(), 4, 0);
}

QLayout* win_report::button_row()
{
    QHBoxLayout* row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    QPushButton* ok = new QPushButton(tr("Ok"), this);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    return row;
}

void win_report::add_line(const QString& text, char letter)
{
    // An update of thousands of parts reports a line for each of them. So one icon of
    // each kind serves all the lines (an icon made from its file reads and decodes the
    // picture again), and a line is made whole before it joins the list (an item made
    // in the list looks for itself among all the lines for each of its values).
    const auto append = [this](const QIcon& icon, const QString& line) {
        message_list->addItem(new QListWidgetItem(icon, line));
    };
    if (letter == 'E') {
        if (error_icon.isNull()) error_icon = QIcon(QStringLiteral(":/Resources/error.png"));
        append(error_icon, text);
        ++error_count;
    } else if (letter == 'W') {
        if (warning_icon.isNull()) warning_icon = QIcon(QStringLiteral(":/Resources/warning.png"));
        append(warning_icon, text);
        ++warning_count;
    }
}

void win_report::write_summary()
{
    const board_report_counts counts =
        dialogs_host().current_view()
            ? count_board_connections(dialogs_host().current_scene(), dialogs_host().current_view()->nodes)
            : board_report_counts();
    pad_count = counts.pads;
    via_count = counts.vias;
    const qint32 nets = counts.nets;
    const qint32 connections = counts.connections;
    active_count = qint32(ratsnest.size());
    wired_count = connections - active_count;

    totals_label->setText(tr("%n Pad(s)", nullptr, pad_count) + QStringLiteral(", ") +
                          tr("%n Via(s)", nullptr, via_count) + QStringLiteral(", ") +
                          tr("%n Net(s)", nullptr, nets));
    ratsnest_label->setText(tr("%n Active Ratsnest(s)", nullptr, active_count) + QStringLiteral(", ") +
                            tr("%n Wired Ratsnest(s)", nullptr, wired_count));

    if (message_list->count() == 0)
        message_list->insertItem(0, new QListWidgetItem(QIcon(QStringLiteral(":/Resources/information.png")),
                                                        tr("Netlist updated successfully")));
    message_list->addItem(QStringLiteral("-------------------------"));
    message_list->addItem(tr("%n Warning(s)", nullptr, warning_count) + QStringLiteral(", ") +
                          tr("%n Error(s)", nullptr, error_count));
    message_list->scrollToBottom();
    QApplication::restoreOverrideCursor();
}
