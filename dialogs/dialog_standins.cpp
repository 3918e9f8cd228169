#include "dialogs/dialog_standins.h"

win_add_component::win_add_component(QWidget* parent, Qt::WindowFlags flags, bool footprint_mode_)
    : QDialog(parent, flags), footprint_mode(footprint_mode_)
{
    setModal(true);
}
