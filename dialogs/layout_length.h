// One length input for the dialogs: a caption, a line edit in the display unit and the
// unit's name; or, in pen-weight mode, a chooser of the schematic weights "Normal"
// (1000), "SemiBold" (1600) and "Bold" (2200).
//
// How a dialog uses it:
//   auto* width = new layout_length(QString(), object->width, 1, 100000, false);
//   grid->addLayout(width, row, column);       // the widgets become the dialog's
//   ...in accept:
//   if (width->warn_if_invalid(tr("Pad width"))) return;   // stays open
//   new_width = width->value;
//
// `value` is always in 1e-5 inch and always within minimum..maximum once the text has
// changed. What the user types is read as the shown unit gives it; a value set by the
// program (construction, set_value, set_unit) is kept exactly as given, however the
// shown text rounds it, so a dialog confirmed without edits hands back what it was
// given. It never touches a document.
#pragma once

#include "dialogs/input_widgets.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QRegularExpressionValidator;

class layout_length : public QHBoxLayout
{
    Q_OBJECT

public:
    // caption: text of the label before the field, none when empty. combo_mode: the
    // pen-weight chooser in place of the line edit.
    layout_length(const QString& caption, qint32 value, qint32 minimum, qint32 maximum, bool combo_mode);
    ~layout_length() override;

    const bool combo_mode;
    // The shown text gives a value inside the range. True at construction, even for a
    // value built outside it, until the text first changes.
    bool valid = true;
    qint32 value = 0;   // 1e-5 inch; in pen-weight mode the weight
    qint32 minimum = 0; // inclusive range of value
    qint32 maximum = 0;
    quint8 unit = 0;            // unit_table index shown; starts as measure_unit
    QLabel* label = nullptr;    // null when the caption is empty
    QLineEdit* edit = nullptr;  // line-edit mode only
    QComboBox* combo = nullptr; // pen-weight mode only
    QLabel* unit_label = nullptr;
    // The edit's own palette, and the same with red text for a value out of range.
    QPalette normal_palette;
    QPalette red_palette;

    // False when valid. Otherwise shows "%1 parameter is not valid." (name: the field's
    // short name, such as "X" or "Pad width") in a warning box without parent and gives
    // true: the caller's accept then returns and its dialog stays open.
    bool warn_if_invalid(const QString& name);

    // Line-edit mode: value := v exactly, shown in the current unit. When that changes
    // the shown text, a v outside the range is stored as the bound it breaks and
    // marked invalid; when the text stays as it was, so does the validity.
    void set_value(qint32 v);
    // Pen-weight mode: value := v exactly; the chooser shows Normal for v up to 1000,
    // SemiBold up to 1600, Bold above.
    void set_combo_value(qint32 v);
    // Line-edit mode: shows the same value in unit u (a unit_table index).
    void set_unit(quint8 u);
    // Disables (or enables) the caption, the field and the unit label together.
    void set_disabled(bool disabled);
    void set_enabled(bool enabled) { set_disabled(!enabled); }

public slots:
    // The edit's text changed: by the user (read as typed) or by the program (the
    // value it was shown from stays).
    void T_changed(const QString& text);
    // The chooser's entry changed: 0 Normal, 1 SemiBold, 2 Bold.
    void C_changed(int index);

private:
    void show_value(const QString& text);
    void check_range(qint32 v);

    // Set while the program writes the edit's text from value.
    bool writing_text = false;
    QRegularExpressionValidator* validator = nullptr;
    input_widgets widgets;
};
