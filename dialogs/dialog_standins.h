// Small stand-ins for the component properties dialog and the library browser that the
// editor opens; the object properties dialog is the real one (dialogs/win_object_prop.h).
// Each stand-in has the result interface the editor reads after an accepted run and no
// page of its own yet: a test fills the result and accepts through the modal seam
// (app/dialog_runner.h). Each class goes, with its lines here, when its real dialog
// arrives in its own file.
#pragma once

#include "dialogs/win_object_prop.h"
#include "editor/commands/properties.h"

#include <QDialog>

class myComponent;
struct object_data;

// The library browser, opened for placing (footprint mode false) or for choosing a
// footprint link.
class win_add_component : public QDialog
{
    Q_OBJECT

public:
    win_add_component(QWidget* parent, Qt::WindowFlags flags, bool footprint_mode);

    bool footprint_mode = false;

    // Footprint mode: the row of the link is current, and what is current is chosen.
    void library_select_file(const QString& name) { chosen_file = name; }
    QString library_current_file() const { return chosen_file; }
    QString chosen_file;
};
