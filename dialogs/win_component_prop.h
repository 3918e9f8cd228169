// "Properties" of one component: a placed gate or footprint of a project (its ident and
// value; on sheets also the pin visibility, the nets of its ungated pins and its
// footprint), or, in library mode, the part that a symbol or footprint file defines (its
// alias; on symbols also the pin visibility, the ungated pins and the devices).
//
// Like the object dialog it never changes the component: accept validates and keeps the
// new values in `result`; the opener asks is_changed and pushes one change_component_prop
// with them. The one exception is the refresh of the edited symbol before the device
// editor opens (refresh_edited_symbol): the symbol's ungated pins then follow the table
// at once, outside the undo history.
//
//   win_component_prop dialog(main_window, modal_dialog_flags, component, false);
//   if (run_dialog(dialog) == QDialog::Accepted && dialog.is_changed())
//       push change_component_prop(dialog.result)
#pragma once

#include "editor/commands/properties.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class myComponent;

// The 13 entries of the alias chooser: the prefix letter, three blanks and the kind.
QStringList ident_prefix_items();

// The ";"-joined pairs of a component's ungatedpins or devices as table rows, and back.
// Reading drops empty items and an unpaired last one; writing joins the rows in order.
QList<QStringList> pairs_of_text(const QString& text);
QString text_of_table(const QTableWidget* table);

class win_component_prop : public QDialog
{
    Q_OBJECT

public:
    // Reads the current document (dialogs_host: its view and kind of file) for what it offers.
    win_component_prop(QWidget* parent, Qt::WindowFlags flags, myComponent* component, bool library_mode);
    ~win_component_prop() override;

    // The edited component: read, never written (but for the symbol's refresh), never owned.
    myComponent* const component;
    const bool library_mode;
    // The component's values; accept replaces those the dialog shows.
    component_prop_result result;

    // The values the dialog edits differ from the component's.
    bool is_changed() const;

    // --- Widgets; null where the document has none ---
    QTabWidget* tabs = nullptr;
    QWidget* general_page = nullptr;
    QComboBox* alias_combo = nullptr; // library mode
    QLineEdit* ident_edit = nullptr;  // placed parts
    QToolButton* ident_button = nullptr;
    QLineEdit* value_edit = nullptr; // projects
    QToolButton* value_button = nullptr;
    QCheckBox* pin_numbers_box = nullptr; // sheets and symbols from here on
    QCheckBox* pin_names_box = nullptr;
    QLineEdit* footprint_edit = nullptr; // projects
    QToolButton* footprint_button = nullptr;
    QTableWidget* devices_table = nullptr; // symbol files
    QPushButton* devices_add_button = nullptr;
    QPushButton* devices_remove_button = nullptr;
    QPushButton* devices_edit_button = nullptr;
    QWidget* ungated_page = nullptr;
    QTableWidget* ungated_table = nullptr;
    QPushButton* ungated_add_button = nullptr;
    QPushButton* ungated_remove_button = nullptr;
    QPushButton* ungated_edit_button = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    // Validates; a failed check warns and keeps the dialog open.
    void accept() override;
    // The chosen entry, cut to its prefix, becomes the alias text.
    void alias_index_changed(int index);
    // The footprint from the library browser, if its pads fit the part.
    void browse();
    void unicode_input_ident_pressed();
    void unicode_input_value_pressed();
    void ungated_pins_add();
    void ungated_pins_remove();
    void ungated_pins_edit();
    void devices_add();
    void devices_remove();
    void devices_edit();

private:
    void build_general_page();
    void build_ungated_page();
    // The table with its Add, Remove and Edit buttons in the grid of the owner widget.
    QTableWidget* build_table(QWidget* owner, const QString& first, const QString& second,
                              const QString& text, QPushButton** add, QPushButton** remove,
                              QPushButton** edit);
    // A device with a footprint forbids adding or removing ungated pins (the pad numbers
    // would no longer fit): warns and gives true.
    bool refuse_for_footprint_devices() const;
    // The symbol of the file gets the scene's objects and the table's ungated pins, so
    // that the device editor checks footprints against what the dialog shows.
    void refresh_edited_symbol();
    // The device editor on a new row (-1) or on the row given; true when accepted.
    void run_device_editor(int row);

    bool schematic = false; // the current document is a sheet or a symbol file
    bool project = false;
};
