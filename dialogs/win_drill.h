// The modal dialog that writes the drill files of the current board: one Excellon file
// per layer span, named <folder>/<root>_from_<first>_to_<last>.drl with "Copper" left
// out of the layer keys (a two-layer board gives <root>_from_Top_to_Bottom.drl). It
// only reads the board; nothing it does is undoable or kept in the settings.
#pragma once

#include "outputs/drill_writer.h"

#include <QDialog>
#include <QList>

class output_options;

class win_drill : public QDialog
{
    Q_OBJECT

public:
    win_drill(QWidget* parent, Qt::WindowFlags flags);

    output_options* options = nullptr; // root name, folder, "Only selected?"
    drill_tool_list tool_list;         // the tools of the file last written
    QList<drill_span> span_list;       // the spans of the output being written

    // The path of a span's file from the typed folder and root.
    QString drill_file_name(int first_layer, int last_layer) const;

public slots:
    void change_directory();
    // Writes one file per span of the drilled pads and vias, after asking before any
    // existing file is replaced, and closes. Nothing is deleted: a file is only ever
    // replaced by a complete new one. Without a drilled pad or via it says so, writes
    // nothing and stays open, as it does for a missing name or folder.
    void accept() override;
};
