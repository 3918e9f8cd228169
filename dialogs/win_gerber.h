// The modal dialog that writes the current board as Gerber files. Mode 0 ("Gerber")
// writes one file per board layer flagged in its layer table, named
// <folder>/<root>_<layer key>.gbr; mode 1 ("Board and Drills") writes one file,
// <folder>/<name>.gbr, of the Board layer and every drilled pad and via flashed at its
// drill. It only reads the board; nothing it does is undoable or kept in the settings.
#pragma once

#include "outputs/gerber_writer.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class My_Layers;
class output_options;

class win_gerber : public QDialog
{
    Q_OBJECT

public:
    win_gerber(QWidget* parent, Qt::WindowFlags flags, quint8 gerber_mode);

    quint8 gerber_mode = 0;
    My_Layers* layers = nullptr;        // mode 0 only: the Gerber flags of the board's layers
    output_options* options = nullptr;  // file name, folder, "Only selected?"
    gerber_aperture_list aperture_list; // the apertures of the file last written

    // The layers to write, ascending, and the path of each.
    QList<int> target_layers() const;
    QString target_path(int layer) const;

    // Ground planes shown only as outlines may hold a fill older than the board around
    // them; asked before the dialog opens. True to go on (also when there is no plane
    // or the planes are filled).
    static bool confirm_sketched_planes();

public slots:
    void change_directory();
    // Writes the files after asking before any existing one is replaced, and closes.
    // Stays open, with a message, without a flagged layer or with a missing name or
    // folder. The files are written as one set: a file whose sizes or coordinates the
    // format can't hold, or that can't be saved, is reported once, and then no file of
    // the set is written and every old one stays as it was.
    void accept() override;
};
