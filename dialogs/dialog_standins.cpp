#include "dialogs/dialog_standins.h"

win_component_prop::win_component_prop(QWidget* parent, Qt::WindowFlags flags, myComponent* component_,
                                       bool library_mode_)
    : QDialog(parent, flags), component(component_), library_mode(library_mode_),
      result(component_prop_result::of(component_))
{
    setModal(true);
}

bool win_component_prop::is_changed() const
{
    return result.differs_from(component);
}
