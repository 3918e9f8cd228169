// The properties dialog of one drawing object: a wire, polyline, circle, rectangle,
// polygon, text, pin or partpin, pad, via, module port, power port or ground plane, each
// with a page of its own. It never changes the object: accept validates the page and
// keeps the new values in `values`; the opener asks is_changed and pushes the change
// (change_obj_prop), or, for a new object of an insertion tool, applies the values to it
// (object_prop_result::apply_to).
//
//   win_object_prop dialog(main_window, modal_dialog_flags, object);
//   if (run_dialog(dialog) == QDialog::Accepted && dialog.is_changed())
//       push change_obj_prop(object, dialog.values) in its macro
//
// The page reads the current document (dialogs_host: its view and kind of file) for
// what it offers: the pen weights of schematics, the mirror flag of board texts, the
// numbers already taken.
// An ident, a value or any kind without a page gives an empty dialog without buttons.
#pragma once

#include "editor/commands/properties.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class layout_font;
class layout_length;
class layout_pad_via;
struct object_data;

class win_object_prop : public QDialog
{
    Q_OBJECT

public:
    win_object_prop(QWidget* parent, Qt::WindowFlags flags, object_data* object);
    ~win_object_prop() override;

    // The edited object: read, never written, never owned.
    object_data* const object;
    // The object's values, those of its kind's page replaced by accept.
    object_prop_result values;

    // The values of the fields that the kind's page edits differ from the object's.
    bool is_changed() const;

    // --- The page's widgets; null where the kind has none ---
    QGroupBox* group = nullptr; // the kind's own group ("Track", "Circle", "General", ...)
    layout_length* pen_width_input = nullptr; // lines and shapes; a ground plane's spacing
    QCheckBox* fill_box = nullptr;            // "Fill Polygon?"
    layout_font* font_input = nullptr;        // texts
    QGroupBox* text_group = nullptr;          // texts: "Text"
    QLineEdit* text_edit = nullptr;           // texts; names of pins, ports, powers; a plane's net
    QToolButton* keyboard_button = nullptr;   // texts
    QCheckBox* mirror_box = nullptr;          // texts off schematics
    QLineEdit* number_edit = nullptr;         // pins, partpins, pads
    QComboBox* shape_combo = nullptr;         // pins, ports, powers
    QCheckBox* show_name_box = nullptr;       // powers
    QComboBox* grid_combo = nullptr;          // ground planes
    QComboBox* style_combo = nullptr;         // ground planes
    layout_pad_via* pad_via_input = nullptr;  // pads, vias
    QGroupBox* orientation_group = nullptr;   // pins, partpins, ports
    QRadioButton* top_button = nullptr;
    QRadioButton* left_button = nullptr;
    QRadioButton* right_button = nullptr;
    QRadioButton* bottom_button = nullptr;
    QLabel* orientation_picture = nullptr;
    QPushButton* ok_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    // Validates the page; on a failed check a warning and the dialog stays open.
    void accept() override;
    // Shows the picture of the checked direction; the argument is not read.
    void change_orientation(bool checked);
    // The pen width can be typed only while "Fill Polygon?" is unchecked.
    void change_fill_polygon(int state);
    // The special-character picker for the text's line edit.
    void unicode_input_pressed();

private:
    void build_pen_width_page(QGridLayout* layout, bool with_fill);
    void build_text_page(QGridLayout* layout);
    void build_pin_or_port_page(QGridLayout* layout, bool is_pin);
    void build_pad_page(QGridLayout* layout);
    void build_via_page(QGridLayout* layout);
    void build_power_page(QGridLayout* layout);
    void build_ground_plane_page(QGridLayout* layout);
    void build_orientation_group(QGridLayout* layout, int row);
    void build_buttons(QGridLayout* layout, int row);

    // The letter of the checked direction button (tested top, bottom, left, right),
    // the object's own when none is checked.
    char checked_position() const;
    // The number edit's text is a number that no other pin or pad of the document has;
    // warns and gives false otherwise.
    bool number_is_free(bool pads) const;
    bool accept_page();

    // Whether the document is a schematic, read once: the page and its checks agree.
    bool schematic = false;
};
