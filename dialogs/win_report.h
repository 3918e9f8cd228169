// The update report: the dialog in which the netlist update lists what it did and found,
// one line per finding with an error or warning icon, then the counts of the board's
// pads, vias, nets and ratsnest lines (counted by model/reports.cpp). The
// unconnected-pin report, "Report NC", is win_main::documents_report, in
// app/win_main_reports.cpp.
#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QLayout;
class QListWidget;

class win_report : public QDialog
{
    Q_OBJECT

public:
    win_report(QWidget* parent, Qt::WindowFlags flags);

    // 'E' adds an error, 'W' a warning; any other letter adds nothing.
    void add_line(const QString& text, char letter);
    // The summary lines and both labels, from the current document (the board); it also
    // restores the override cursor that the netlist update set when it started.
    void write_summary();

    QListWidget* message_list = nullptr;
    QLabel* totals_label = nullptr;
    QLabel* ratsnest_label = nullptr;
    qint32 pad_count = 0;
    qint32 via_count = 0;
    qint32 wired_count = 0;  // connections already made by copper
    qint32 active_count = 0; // ratsnest lines
    qint32 error_count = 0;
    qint32 warning_count = 0;

private:
    QLayout* button_row();

    QIcon error_icon;
    QIcon warning_icon;
};
