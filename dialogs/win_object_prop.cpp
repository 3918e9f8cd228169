/*
 * Edits the properties of one drawing object on a page that depends on the object's kind. The
 * constructor finds title and group in kind_pages, and a build method makes the inputs from the
 * object and ends with the Ok and Cancel row. Ok runs accept, and accept_page checks the inputs
 * and gathers them in values; the dialog closes only when that succeeds. The object itself is only
 * read here: is_changed compares values with it, which tells whether there is anything to apply.
 * Several kinds share methods, so inputs that only some pages have are tested for null.
 */
#include "dialogs/win_object_prop.h"

#include "dialogs/dialog_host.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/message_box.h"
#include "dialogs/win_unicode_input.h"
#include "editor/view.h"
#include "model/document_data.h"
#include "model/object_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QToolButton>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The title and group of each kind that has a page.
struct kind_page
{
    quint8 kind;
    const char* title;
    const char* group;
};
// The macro only marks the strings for translation; translated() looks them up later under the
// same context name, so the two must agree. The table is searched by kind, so the order of its
// rows does not matter.
const kind_page kind_pages[] = {
    {OBJ_WIRE, QT_TRANSLATE_NOOP("win_object_prop", "Wire Properties"), QT_TRANSLATE_NOOP("win_object_prop", "Track")},
    {OBJ_POLYLINE, QT_TRANSLATE_NOOP("win_object_prop", "Polyline Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "Polyline")},
    {OBJ_ELLIPSE, QT_TRANSLATE_NOOP("win_object_prop", "Circle Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "Circle")},
    {OBJ_RECTANGLE, QT_TRANSLATE_NOOP("win_object_prop", "Rectangle Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "Rect")},
    {OBJ_POLYGON, QT_TRANSLATE_NOOP("win_object_prop", "Polygon Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "Polygon")},
    {OBJ_TEXT, QT_TRANSLATE_NOOP("win_object_prop", "Text Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "Font Properties")},
    {OBJ_PIN, QT_TRANSLATE_NOOP("win_object_prop", "Pin Properties"), QT_TRANSLATE_NOOP("win_object_prop", "General")},
    {OBJ_PARTPIN, QT_TRANSLATE_NOOP("win_object_prop", "Pin Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "General")},
    {OBJ_PAD, QT_TRANSLATE_NOOP("win_object_prop", "Pad Properties"), QT_TRANSLATE_NOOP("win_object_prop", "General")},
    {OBJ_VIA, QT_TRANSLATE_NOOP("win_object_prop", "Via Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "Shape and drill options")},
    {OBJ_PORT, QT_TRANSLATE_NOOP("win_object_prop", "Module Port Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "General")},
    {OBJ_POWER, QT_TRANSLATE_NOOP("win_object_prop", "Power Port Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "General")},
    {OBJ_GROUNDPLANE, QT_TRANSLATE_NOOP("win_object_prop", "Ground Properties"),
     QT_TRANSLATE_NOOP("win_object_prop", "Ground Plane")},
};

// Null for a kind without a page; the constructor then leaves the dialog without group, inputs and
// buttons.
const kind_page* page_of(quint8 kind)
{
    for (const kind_page& page : kind_pages)
        if (page.kind == kind) return &page;
    return nullptr;
}

// The shape combos' entries; the entry index is the shape code.
const char* const pin_shape_names[] = {
    QT_TRANSLATE_NOOP("win_object_prop", "None"), QT_TRANSLATE_NOOP("win_object_prop", "Line"),
    QT_TRANSLATE_NOOP("win_object_prop", "Clock"), QT_TRANSLATE_NOOP("win_object_prop", "Dot"),
    QT_TRANSLATE_NOOP("win_object_prop", "Dot Clock")};
// These positions are stored in objects as the shape: Generic is 0, Bidirectional 3. Inserting or
// reordering entries would change what existing ports mean.
const char* const port_shape_names[] = {
    QT_TRANSLATE_NOOP("win_object_prop", "Generic"), QT_TRANSLATE_NOOP("win_object_prop", "Input"),
    QT_TRANSLATE_NOOP("win_object_prop", "Output"), QT_TRANSLATE_NOOP("win_object_prop", "Bidirectional")};
const char* const power_shape_names[] = {
    QT_TRANSLATE_NOOP("win_object_prop", "Power Ground"), QT_TRANSLATE_NOOP("win_object_prop", "Signal Ground"),
    QT_TRANSLATE_NOOP("win_object_prop", "Earth Ground"), QT_TRANSLATE_NOOP("win_object_prop", "Circle Power"),
    QT_TRANSLATE_NOOP("win_object_prop", "Bar Power")};
// A ground plane keeps its style in the shape field, again by position: Full 0, Medium 1, Thin 2.
const char* const plane_style_names[] = {QT_TRANSLATE_NOOP("win_object_prop", "Full"),
                                         QT_TRANSLATE_NOOP("win_object_prop", "Medium"),
                                         QT_TRANSLATE_NOOP("win_object_prop", "Thin")};

// The ground plane's hatch grids: entry and pitch (1e-5 inch).
struct plane_grid
{
    const char* name;
    qint32 pitch;
};
// The object keeps the pitch, not the position, in its width field: 25 thou is 0.025 inch, or
// 2500. The first row is also the fallback, so it should stay a sensible default.
const plane_grid plane_grids[] = {
    {QT_TRANSLATE_NOOP("win_object_prop", "10 thou"), 1000},
    {QT_TRANSLATE_NOOP("win_object_prop", "25 thou"), 2500},
    {QT_TRANSLATE_NOOP("win_object_prop", "50 thou"), 5000},
};

// The pictures of the four directions, for pins and for ports.
struct direction_pictures
{
    const char* top;
    const char* bottom;
    const char* left;
    const char* right;
};
const direction_pictures pin_pictures = {":/Resources/pin_t.png", ":/Resources/pin_b.png",
                                         ":/Resources/pin_l.png", ":/Resources/pin_r.png"};
const direction_pictures port_pictures = {":/Resources/port_t.png", ":/Resources/port_b.png",
                                          ":/Resources/port_l.png", ":/Resources/port_r.png"};

// Pen widths and spacings are shown and typed as whole lengths up to 10 inch.
constexpr qint32 length_maximum = 1000000;
// Pins, ports and powers always carry their name in this text style.
constexpr qint8 terminal_font_height = 8;
// A pin or pad number: one to four digits, no leading zero.
const QRegularExpression number_pattern(QStringLiteral("[1-9]\\d{0,3}"));

// For the free functions and tables here, which have no tr() of their own; the context is the
// dialog's class name.
QString translated(const char* text)
{
    return QCoreApplication::translate("win_object_prop", text);
}

// The whole part of a pen width; a value that no 32-bit length holds shows its bound.
qint32 whole_length(double value)
{
    // Handles infinities and NaN first; a NaN would fail both comparisons below and reach the
    // conversion.
    if (!std::isfinite(value)) return 0;
    // Converting a double outside the range of the integer type is undefined, so both ends are
    // clamped before the cast.
    if (value >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
    // Rounds toward zero: 12.9 gives 12 and -12.9 gives -12.
    return qint32(std::trunc(value));
}

QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

QLabel* form_label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox* combo_of(const char* const* names, int count, int current, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (int i = 0; i < count; ++i) combo->addItem(translated(names[i]));
    // A code outside the list leaves the combo without a choice rather than showing a shape the
    // object does not have.
    combo->setCurrentIndex(current >= 0 && current < count ? current : -1);
    return combo;
}

// A combo at the left of its cell, followed by a stretch.
QHBoxLayout* left_aligned(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget);
    row->addStretch();
    return row;
}

void warn(const QString& text)
{
    message_warning(nullptr, QCoreApplication::translate("win_object_prop", "Warning"), text);
}

// Both pin kinds share the page, the checks and the pictures; this decides between pin and port
// pictures.
bool is_pin(quint8 kind)
{
    return kind == OBJ_PIN || kind == OBJ_PARTPIN;
}

} // namespace

// The object must not be null and must outlive the dialog, as accept_page and is_changed read it
// again. values starts from the object, so that fields which a page does not write do not show up
// as changes.
win_object_prop::win_object_prop(QWidget* parent, Qt::WindowFlags flags, object_data* object_)
    : QDialog(parent, flags), object(object_), values(object_prop_result::of(object_))
{
    setModal(true);
    // Settled once for the life of the dialog. Without a current view it is false, and the page is
    // built as for a board.
    schematic = dialogs_host().current_view() && dialogs_host().current_view()->is_schematic;
    QGridLayout* layout = grid_of(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const kind_page* page = page_of(object->type);
    if (!page) return; // idents, values and the node-edit edge: nothing to edit here
    setWindowTitle(translated(page->title));
    group = new QGroupBox(translated(page->group), this);
    layout->addWidget(group, 0, 0);

    // A kind added to kind_pages also needs a case here, in accept_page and in is_changed; without
    // one here it would get an empty group and no buttons.
    switch (object->type) {
    case OBJ_WIRE:
    case OBJ_POLYLINE: build_pen_width_page(layout, false); break;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_POLYGON: build_pen_width_page(layout, true); break;
    case OBJ_TEXT: build_text_page(layout); break;
    case OBJ_PIN:
    case OBJ_PARTPIN: build_pin_or_port_page(layout, true); break;
    case OBJ_PAD: build_pad_page(layout); break;
    case OBJ_VIA: build_via_page(layout); break;
    case OBJ_PORT: build_pin_or_port_page(layout, false); break;
    case OBJ_POWER: build_power_page(layout); break;
    case OBJ_GROUNDPLANE: build_ground_plane_page(layout); break;
    default: break;
    }
}

win_object_prop::~win_object_prop() = default;

// --- Pages ---

void win_object_prop::build_pen_width_page(QGridLayout* layout, bool with_fill)
{
    QGridLayout* grid = grid_of(group);
    grid->addWidget(form_label(tr("Pen Width:"), group), 0, 0);
    // Wires are tracks on boards and always take a typed width; lines and shapes on a
    // schematic take one of the pen weights.
    const bool weights = object->type != OBJ_WIRE && schematic;
    // The stored width is a floating value, the input takes whole lengths from 0 to
    // length_maximum.
    pen_width_input = new layout_length(QString(), whole_length(object->penwidth), 0, length_maximum, weights);
    grid->addLayout(pen_width_input, 0, 1);
    if (with_fill) {
        // Made for ellipses and rectangles as well as polygons. For wires and polylines it is not
        // made, and accept_page leaves their fill flag alone.
        fill_box = new QCheckBox(tr("Fill Polygon?"), group);
        fill_box->setChecked(object->fillpolygon);
        grid->addWidget(fill_box, 1, 1);
        connect(fill_box, &QCheckBox::stateChanged, this, &win_object_prop::change_fill_polygon);
        // The box was set before it was connected, so its first state is applied by hand; a filled
        // shape opens with the pen width disabled.
        change_fill_polygon(fill_box->checkState());
    }
    build_buttons(layout, 1);
}

void win_object_prop::build_text_page(QGridLayout* layout)
{
    QGridLayout* font_grid = grid_of(group);
    font_input = new layout_font(object->font_height, object->bold, object->italic);
    font_grid->addLayout(font_input, 0, 0);

    text_group = new QGroupBox(tr("Text"), this);
    QGridLayout* text_grid = grid_of(text_group);
    text_edit = new QLineEdit(object->text, text_group);
    text_grid->addWidget(text_edit, 0, 0);
    keyboard_button = new QToolButton(text_group);
    keyboard_button->setIcon(QIcon(QStringLiteral(":/Resources/keyboard.png")));
    keyboard_button->setAutoRaise(true);
    keyboard_button->setCheckable(false);
    connect(keyboard_button, &QToolButton::clicked, this, &win_object_prop::unicode_input_pressed);
    text_grid->addWidget(keyboard_button, 0, 1);
    // Only board texts can be mirrored: they may stand on the bottom side.
    if (!schematic) {
        // On a schematic this box is not made: accept_page then keeps textmirror as it was, and
        // is_changed does not compare it.
        mirror_box = new QCheckBox(tr("Mirror?"), text_group);
        mirror_box->setChecked(object->textmirror);
        text_grid->addWidget(mirror_box, 1, 0);
    }
    layout->addWidget(text_group, 1, 0);
    // The font inputs were made first; the focus is moved so that the user can type the text at
    // once.
    text_edit->setFocus();
    // The row lies below the font group in row 0 and the text group in row 1; each page passes the
    // first row free under its own groups.
    build_buttons(layout, 2);
}

void win_object_prop::build_pin_or_port_page(QGridLayout* layout, bool pin)
{
    QGridLayout* grid = grid_of(group);
    int row = 0;
    // Only pins have a number. With it the name goes to row 1 and the shape to row 2, without it
    // to rows 0 and 1.
    if (pin) {
        grid->addWidget(form_label(tr("Number:"), group), row, 0);
        number_edit = new QLineEdit(QString::number(object->number), group);
        // The pattern refuses a leading 0 and a fifth digit while typing, and whatever it lets
        // through is already a whole number. The empty field is what remains for number_is_free to
        // refuse. The edit is the validator's parent and deletes it.
        number_edit->setValidator(new QRegularExpressionValidator(number_pattern, number_edit));
        grid->addWidget(number_edit, row++, 1);
    }
    grid->addWidget(form_label(tr("Name:"), group), row, 0);
    text_edit = new QLineEdit(object->text, group);
    grid->addWidget(text_edit, row++, 1);
    grid->addWidget(form_label(tr("Shape:"), group), row, 0);
    if (pin)
        shape_combo = combo_of(pin_shape_names, int(std::size(pin_shape_names)), object->shape, group);
    else
        shape_combo = combo_of(port_shape_names, int(std::size(port_shape_names)), object->shape, group);
    grid->addLayout(left_aligned(shape_combo), row, 1);
    build_orientation_group(layout, 2);
    build_buttons(layout, 3);
}

void win_object_prop::build_pad_page(QGridLayout* layout)
{
    QGridLayout* grid = grid_of(group);
    grid->addWidget(form_label(tr("Number:"), group), 0, 0);
    number_edit = new QLineEdit(QString::number(object->number), group);
    number_edit->setValidator(new QRegularExpressionValidator(number_pattern, number_edit));
    // A footprint's pad numbers belong to its library part; a project changes them there.
    number_edit->setDisabled(dialogs_host().file_kind() == FILE_PROJECT && object->owner);
    grid->addWidget(number_edit, 0, 1);

    auto* options = new QGroupBox(tr("Shape and drill options"), this);
    QGridLayout* options_grid = grid_of(options);
    // The first argument tells the shared pad and via inputs that this is a pad, with a height of
    // its own; accept_page uses only the width of a via.
    pad_via_input = new layout_pad_via(true, object->shape, object->width, object->height, object->layerfrom,
                                       object->layerto, object->drill);
    options_grid->addLayout(pad_via_input, 0, 0);
    layout->addWidget(options, 1, 0);
    build_buttons(layout, 2);
}

void win_object_prop::build_via_page(QGridLayout* layout)
{
    QGridLayout* grid = grid_of(group);
    pad_via_input = new layout_pad_via(false, object->shape, object->width, object->height, object->layerfrom,
                                       object->layerto, object->drill);
    grid->addLayout(pad_via_input, 0, 0);
    build_buttons(layout, 1);
}

void win_object_prop::build_power_page(QGridLayout* layout)
{
    QGridLayout* grid = grid_of(group);
    grid->addWidget(form_label(tr("Name:"), group), 0, 0);
    text_edit = new QLineEdit(object->text, group);
    grid->addWidget(text_edit, 0, 1);
    grid->addWidget(form_label(tr("Shape:"), group), 1, 0);
    shape_combo = combo_of(power_shape_names, int(std::size(power_shape_names)), object->shape, group);
    grid->addLayout(left_aligned(shape_combo), 1, 1);
    show_name_box = new QCheckBox(tr("Show Name?"), group);
    // A power port keeps its show-name flag in fillpolygon, the field that holds the fill of a
    // closed shape.
    show_name_box->setChecked(object->fillpolygon);
    grid->addWidget(show_name_box, 2, 1);
    build_buttons(layout, 3);
}

void win_object_prop::build_ground_plane_page(QGridLayout* layout)
{
    QGridLayout* grid = grid_of(group);
    grid->addWidget(form_label(tr("Net:"), group), 0, 0);
    text_edit = new QLineEdit(object->text, group);
    grid->addWidget(text_edit, 0, 1);
    grid->addWidget(form_label(tr("Spacing:"), group), 1, 0);
    // The spacing of a ground plane is kept in penwidth, so it uses the same input member as the
    // pen width pages.
    pen_width_input =
        new layout_length(QString(), whole_length(object->penwidth), 0, length_maximum, false);
    grid->addLayout(pen_width_input, 1, 1);
    grid->addWidget(form_label(tr("Grid:"), group), 2, 0);
    grid_combo = new QComboBox(group);
    int grid_entry = 0; // a pitch that none of the entries names shows the first
    for (int i = 0; i < int(std::size(plane_grids)); ++i) {
        grid_combo->addItem(translated(plane_grids[i].name));
        // Width holds the hatch pitch here: 2500 selects entry 1. For a pitch of 3000 the first
        // entry shows, and Ok then stores 1000.
        if (plane_grids[i].pitch == object->width) grid_entry = i;
    }
    grid_combo->setCurrentIndex(grid_entry);
    grid->addWidget(grid_combo, 2, 1);
    grid->addWidget(form_label(tr("Style:"), group), 3, 0);
    style_combo = combo_of(plane_style_names, int(std::size(plane_style_names)), object->shape, group);
    grid->addWidget(style_combo, 3, 1);
    build_buttons(layout, 1);
}

// Lays the four buttons out as a cross around the picture, in columns 1 to 3; the expanding
// spacers in columns 0 and 4 keep it centred. The caller chooses the row of the outer layout.
void win_object_prop::build_orientation_group(QGridLayout* layout, int row)
{
    orientation_group = new QGroupBox(tr("Orientation"), this);
    auto* cross = new QGridLayout(orientation_group);
    cross->setSpacing(6);
    cross->setContentsMargins(8, 8, 8, 8);
    cross->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    cross->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);

    // The common parent makes the four exclude each other, so checking one clears the one before.
    top_button = new QRadioButton(orientation_group);
    left_button = new QRadioButton(orientation_group);
    right_button = new QRadioButton(orientation_group);
    bottom_button = new QRadioButton(orientation_group);
    orientation_picture = new QLabel(orientation_group);
    orientation_picture->setAlignment(Qt::AlignCenter);

    auto* top_row = new QHBoxLayout;
    top_row->addStretch();
    top_row->addWidget(top_button);
    top_row->addStretch();
    cross->addLayout(top_row, 0, 2);
    cross->addWidget(left_button, 1, 1);
    cross->addWidget(orientation_picture, 1, 2);
    cross->addWidget(right_button, 1, 3);
    auto* bottom_row = new QHBoxLayout;
    bottom_row->addStretch(10);
    bottom_row->addWidget(bottom_button);
    bottom_row->addStretch(10);
    cross->addLayout(bottom_row, 2, 2);

    const struct
    {
        QRadioButton* button;
        char letter;
    } directions[] = {{top_button, POS_TOP}, {left_button, POS_LEFT}, {right_button, POS_RIGHT},
                      {bottom_button, POS_BOTTOM}};
    for (const auto& d : directions) {
        // At most one letter matches. When none does, all four stay off, and checked_position
        // falls back to the object's own letter.
        d.button->setChecked(object->textposition == d.letter);
        // The signal comes from the button going off as well as from the one coming on, so the
        // slot ignores its argument and looks at the buttons.
        connect(d.button, &QRadioButton::toggled, this, &win_object_prop::change_orientation);
    }
    // Loads the first picture by hand, because the buttons were set before they were connected.
    change_orientation(true);
    layout->addWidget(orientation_group, row, 0);
}

// Called last by each page, with the row under its groups. Both buttons belong to the dialog, not
// to the group.
void win_object_prop::build_buttons(QGridLayout* layout, int row)
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setAutoDefault(true);
    // Return takes the page from any of its inputs, also while a combo or a check box
    // has the focus.
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_object_prop::accept);
    buttons->addWidget(ok_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_object_prop::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, row, 0);
}

// --- Slots ---

void win_object_prop::change_orientation(bool)
{
    // The picture is made only on pages with an orientation group, and the buttons read below are
    // made along with it.
    if (!orientation_picture) return;
    const direction_pictures& pictures = is_pin(object->type) ? pin_pictures : port_pictures;
    const char* picture = top_button->isChecked()      ? pictures.top
                          : bottom_button->isChecked() ? pictures.bottom
                          : left_button->isChecked()   ? pictures.left
                          : right_button->isChecked()  ? pictures.right
                                                       : nullptr;
    // With no button checked the picture is left as it is.
    if (picture) orientation_picture->setPixmap(QPixmap(QLatin1String(picture)));
}

void win_object_prop::change_fill_polygon(int state)
{
    // A filled shape has its pen width locked. accept_page still checks and reads the input while
    // it is disabled, so the value in it must stay valid.
    if (pen_width_input) pen_width_input->set_enabled(state == Qt::Unchecked);
}

void win_object_prop::unicode_input_pressed()
{
    // Only pages with a text field have something to type into.
    if (text_edit) open_unicode_input(this, text_edit);
}

// --- Results ---

char win_object_prop::checked_position() const
{
    // Only the pin and port pages make these buttons, hence the null tests. With none checked the
    // stored letter is returned, so that Ok does not invent a direction.
    if (top_button && top_button->isChecked()) return POS_TOP;
    if (bottom_button && bottom_button->isChecked()) return POS_BOTTOM;
    if (left_button && left_button->isChecked()) return POS_LEFT;
    if (right_button && right_button->isChecked()) return POS_RIGHT;
    return object->textposition;
}

// Tells the user why a number is refused and returns false, which keeps the dialog open. The flag
// chooses whether the view looks among pads or pins. Needs a page that has number_edit.
bool win_object_prop::number_is_free(bool pads) const
{
    if (number_edit->text().isEmpty()) {
        warn(tr("Number can't be empty"));
        return false;
    }
    const qint32 number = number_edit->text().toInt();
    const object_data* holder = nullptr;
    // Without a current view there is nothing to compare with, and a number that is not empty
    // passes.
    if (myGraphicsView* view = dialogs_host().current_view())
        holder = pads ? view->view_find_pad(number) : view->view_find_pin(number);
    // Finding the edited object itself is no clash, so leaving the number unchanged passes.
    // Changing pin 3 to 5 while another pin holds 5 is refused.
    if (holder && holder != object) {
        warn(tr("Duplicated Number. Change it."));
        return false;
    }
    return true;
}

void win_object_prop::accept()
{
    // A refused page leaves the dialog open with what was typed, so that the user can correct it.
    if (accept_page()) QDialog::accept();
}

// Each kind checks its inputs in a fixed order and stops at the first failure; only
// then are its values written, so a refused page leaves the results as they were.
bool win_object_prop::accept_page()
{
    // Works on a copy that starts from values: fields not assigned below carry over, and an early
    // return drops the copy.
    object_prop_result r = values;
    switch (object->type) {
    case OBJ_WIRE:
    case OBJ_POLYLINE:
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_POLYGON:
        // True means invalid, and the user has been told; value is read only after this check has
        // passed.
        if (pen_width_input->warn_if_invalid(tr("Pen width"))) return false;
        r.penwidth = pen_width_input->value;
        if (fill_box) r.fillpolygon = fill_box->isChecked() ? 1 : 0;
        // These kinds carry no text, so both text fields are blanked. is_changed does not compare
        // them for these kinds, and blanking alone is no change.
        r.text.clear();
        r.textposition = 0;
        break;
    case OBJ_TEXT:
        // Blanks are a text: a label may hold just a space.
        if (text_edit->text().isEmpty()) {
            warn(tr("Text can't be empty"));
            return false;
        }
        r.font_height = font_input->height;
        r.bold = font_input->bold ? 1 : 0;
        r.italic = font_input->italic ? 1 : 0;
        r.text = text_edit->text();
        // Without the box, on a schematic, the flag carries over.
        if (mirror_box) r.textmirror = mirror_box->isChecked() ? 1 : 0;
        break;
    case OBJ_PIN:
    case OBJ_PARTPIN:
        if (!number_is_free(false)) return false;
        r.number = number_edit->text().toInt();
        // Unlike the name of a port or power port, a pin's name may be empty and keeps its blanks.
        r.text = text_edit->text();
        r.textposition = checked_position();
        // The style is fixed, not chosen: height 8, neither bold nor italic, not mirrored.
        // is_changed leaves it out, so a pin that differs only in this counts as unchanged.
        r.font_height = terminal_font_height;
        r.bold = r.italic = 0;
        r.shape = qint8(shape_combo->currentIndex());
        r.textmirror = 0;
        break;
    case OBJ_PAD:
        // Numbers are the library part's business: only a footprint file checks them.
        if (dialogs_host().file_kind() == FILE_FOOTPRINT && !number_is_free(true)) return false;
        // Read also while the field is disabled; it then still holds the number it was built with.
        r.number = number_edit->text().toInt();
        // Comes first, because the check and the assignments below use the fields of
        // pad_via_input, not its widgets.
        pad_via_input->read_widgets();
        if (pad_via_input->warn_if_invalid(tr("Pad width"), tr("Pad height"), tr("Drill diameter")))
            return false;
        r.shape = pad_via_input->shape;
        r.width = pad_via_input->width;
        r.height = pad_via_input->height;
        r.layerfrom = pad_via_input->layer_from;
        r.layerto = pad_via_input->layer_to;
        r.drill = pad_via_input->drill;
        break;
    case OBJ_VIA:
        pad_via_input->read_widgets();
        // The height gets no name, as a via has a single diameter.
        if (pad_via_input->warn_if_invalid(tr("Via Diameter"), QString(), tr("Drill"))) return false;
        r.shape = 0;
        // One diameter fills both fields: 2400 gives width and height 2400. That is why is_changed
        // compares only the width of a via.
        r.width = r.height = pad_via_input->width;
        r.layerfrom = pad_via_input->layer_from;
        r.layerto = pad_via_input->layer_to;
        r.drill = pad_via_input->drill;
        break;
    case OBJ_PORT:
    case OBJ_POWER:
        // Blanks around the name are dropped: " VCC " is stored as "VCC", and a name of blanks
        // alone is refused.
        if (text_edit->text().trimmed().isEmpty()) {
            warn(tr("Text can't be empty"));
            return false;
        }
        r.text = text_edit->text().trimmed();
        // A power port has no direction control: it keeps the direction it was turned to.
        if (object->type == OBJ_PORT) r.textposition = checked_position();
        r.font_height = terminal_font_height;
        r.bold = r.italic = 0;
        r.shape = qint8(shape_combo->currentIndex());
        r.textmirror = 0;
        // A port has no such box and gets 0; for a power port this is the show-name flag.
        r.fillpolygon = show_name_box && show_name_box->isChecked() ? 1 : 0;
        break;
    case OBJ_GROUNDPLANE: {
        if (pen_width_input->warn_if_invalid(tr("Pen width"))) return false;
        r.penwidth = pen_width_input->value;
        const int entry = grid_combo->currentIndex();
        // A combo without a choice gives -1; the range test turns that into the first grid instead
        // of reading outside the table.
        r.width = plane_grids[entry >= 0 && entry < int(std::size(plane_grids)) ? entry : 0].pitch;
        r.text = text_edit->text();
        // The position in the style combo is the code stored as the shape.
        r.shape = qint8(style_combo->currentIndex());
        break;
    }
    default: break;
    }
    // Reached only when each check has passed; from here on is_changed sees the new inputs.
    values = r;
    return true;
}

// Compares, for each kind, the fields that matter to it; values that accept_page merely forces,
// such as the fixed pin style, are left out. Before a successful Ok it compares the starting
// values.
bool win_object_prop::is_changed() const
{
    const object_prop_result& r = values;
    const object_data* o = object;
    switch (o->type) {
    case OBJ_WIRE:
    case OBJ_POLYLINE: return r.penwidth != o->penwidth;
    case OBJ_ELLIPSE:
    case OBJ_RECTANGLE:
    case OBJ_POLYGON:
        // accept_page writes neither width nor height for these kinds, so through this page only
        // the pen width and the fill can differ.
        return r.penwidth != o->penwidth || r.width != o->width || r.height != o->height ||
               r.fillpolygon != o->fillpolygon;
    case OBJ_TEXT:
        // The text page has no direction control, so textposition carries over from the start. The
        // mirror flag counts on boards only, where its box exists.
        return r.font_height != o->font_height || r.bold != o->bold || r.italic != o->italic || r.text != o->text ||
               r.textposition != o->textposition || (!schematic && r.textmirror != o->textmirror);
    case OBJ_PIN:
    case OBJ_PARTPIN:
        return r.number != o->number || r.text != o->text || r.textposition != o->textposition ||
               r.shape != o->shape;
    case OBJ_PAD:
        // Unlike a via, a pad has its own shape and a height apart from its width, so both are
        // compared.
        return r.number != o->number || r.shape != o->shape || r.width != o->width || r.height != o->height ||
               r.layerfrom != o->layerfrom || r.layerto != o->layerto || r.drill != o->drill;
    case OBJ_VIA:
        return r.width != o->width || r.layerfrom != o->layerfrom || r.layerto != o->layerto ||
               r.drill != o->drill;
    case OBJ_PORT: return r.text != o->text || r.textposition != o->textposition || r.shape != o->shape;
    case OBJ_POWER:
        // Here fillpolygon is the show-name flag, and a port, which has none, does not compare it.
        return r.text != o->text || r.textposition != o->textposition || r.shape != o->shape ||
               r.fillpolygon != o->fillpolygon;
    case OBJ_GROUNDPLANE:
        // For a plane, penwidth is the spacing, width the grid pitch and shape the style.
        return r.text != o->text || r.penwidth != o->penwidth || r.width != o->width || r.shape != o->shape;
    // Kinds without a page have nothing to edit and never count as changed.
    default: return false;
    }
}
