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

// The properties of one component, placed or the library part of a symbol or footprint
// file (library mode).
class win_component_prop : public QDialog
{
    Q_OBJECT

public:
    win_component_prop(QWidget* parent, Qt::WindowFlags flags, myComponent* component, bool library_mode);

    myComponent* component = nullptr;
    bool library_mode = false;
    component_prop_result result;

    bool is_changed() const;
};
