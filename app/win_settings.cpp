// The settings dialog: building it for its mode, the widgets filled from the settings
// table and written back to it, and what Ok does with the result.
#include "app/win_settings.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "app/wire_pen_width.h"
#include "dialogs/layout_font.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_pad_via.h"
#include "dialogs/message_box.h"
#include "model/settings_table.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <iterator>

namespace {

// Indexed by the dialog's mode, 0 to 8, so the order must follow the modes. The macro only marks
// the texts for translation; tr looks them up when the window title is set.
const char* const window_titles[] = {
    QT_TRANSLATE_NOOP("win_settings", "New Document Default Settings"),
    QT_TRANSLATE_NOOP("win_settings", "Drawing Style"),
    QT_TRANSLATE_NOOP("win_settings", "Artistic Grid"),
    QT_TRANSLATE_NOOP("win_settings", "Colours"),
    QT_TRANSLATE_NOOP("win_settings", "Workspace"),
    QT_TRANSLATE_NOOP("win_settings", "Drawing Style"),
    QT_TRANSLATE_NOOP("win_settings", "Grid"),
    QT_TRANSLATE_NOOP("win_settings", "Colours"),
    QT_TRANSLATE_NOOP("win_settings", "Workspace"),
};

// The tabs of mode 0, in the order of modes 1 to 8.
const char* const tab_titles[] = {
    QT_TRANSLATE_NOOP("win_settings", "SCH Drawing Style"),
    QT_TRANSLATE_NOOP("win_settings", "SCH Artistic Grid"),
    QT_TRANSLATE_NOOP("win_settings", "SCH Colours"),
    QT_TRANSLATE_NOOP("win_settings", "SCH Workspace"),
    QT_TRANSLATE_NOOP("win_settings", "PCB Drawing Style"),
    QT_TRANSLATE_NOOP("win_settings", "PCB Grid"),
    QT_TRANSLATE_NOOP("win_settings", "PCB Colours"),
    QT_TRANSLATE_NOOP("win_settings", "PCB Workspace"),
};

// The pen inputs in the order accept checks them, each with its row and its name in
// the warning.
struct pen_field
{
    // A pointer to member lets one constant table serve every dialog: it names the field, and
    // this->*input finds that dialog's own widget. The widget is null when its page was not built,
    // so the loops over the table test it first.
    layout_length* win_settings::*input;
    const char* key;
    const char* name;
};
// The first invalid entry in this order is the one the user is warned about. A new pen input needs
// a row here to be filled, checked and written back.
const pen_field pen_fields[] = {
    {&win_settings::sch_pen_input, "SCH_pen_width_normal",
     QT_TRANSLATE_NOOP("win_settings", "Normal Pen width")},
    {&win_settings::wire_pen_input, "SCH_pen_width_wire",
     QT_TRANSLATE_NOOP("win_settings", "Wire Pen width")},
    {&win_settings::frame_pen_input, "SCH_pen_width_frame",
     QT_TRANSLATE_NOOP("win_settings", "Frame Pen width")},
    {&win_settings::copper_pen_input, "PCB_pen_width_copper",
     QT_TRANSLATE_NOOP("win_settings", "Copper Pen width")},
    {&win_settings::silk_pen_input, "PCB_pen_width_silk",
     QT_TRANSLATE_NOOP("win_settings", "Silk Pen width")},
    {&win_settings::paste_pen_input, "PCB_pen_width_paste",
     QT_TRANSLATE_NOOP("win_settings", "Paste Pen width")},
    {&win_settings::mask_pen_input, "PCB_pen_width_mask",
     QT_TRANSLATE_NOOP("win_settings", "Mask Pen width")},
    {&win_settings::board_pen_input, "PCB_pen_width_board",
     QT_TRANSLATE_NOOP("win_settings", "Board Pen width")},
    {&win_settings::help_pen_input, "PCB_pen_width_help",
     QT_TRANSLATE_NOOP("win_settings", "Help Pen width")},
};

// Joins a check box to the key of its boolean setting, so that filling and writing back run over
// the same list and cannot disagree about the key.
struct check_field
{
    QCheckBox* win_settings::*box;
    const char* key;
};
const check_field check_fields[] = {
    {&win_settings::sch_fill_box, "SCH_fill_polygon"},
    {&win_settings::pcb_fill_box, "PCB_fill_polygon"},
    {&win_settings::grid_visible_box, "PCB_grid_visible"},
};

// One font input covers three settings, so each row carries three keys.
struct font_field
{
    layout_font* win_settings::*input;
    const char* height;
    const char* bold;
    const char* italic;
};
const font_field font_fields[] = {
    {&win_settings::sch_font_input, "SCH_font_height", "SCH_font_bold", "SCH_font_italic"},
    {&win_settings::pcb_font_input, "PCB_font_height", "PCB_font_bold", "PCB_font_italic"},
};

// The setting holds the letter as its character code, an int: 'G' is stored as 71.
struct snap_field
{
    QRadioButton* win_settings::*button;
    char letter;
};
const snap_field snap_fields[] = {
    {&win_settings::snap_none_button, 'N'},
    {&win_settings::snap_grid_button, 'G'},
    {&win_settings::snap_objects_button, 'I'},
};

// The board grid sizes offered per unit; a unit change keeps the position in the list.
const float thou_sizes[] = {100, 50, 25, 12.5f, 10, 5, 2.5f, 1.25f};
// Both lists have eight entries, so a position taken from one is valid in the other. Keep the
// lengths equal when changing either.
const float mm_sizes[] = {5, 2.5f, 2, 1, 0.5f, 0.25f, 0.1f, 0.05f};

// The artistic grid per list entry; no entry or the first is the full pin grid.
const double artistic_steps[] = {10000, 5000, 2500, 1250, 625};

// Returns a reference into the shared settings table, so assigning to the result changes the table
// at once. The key must name an existing row, because the row number is used as it comes.
QVariant& setting(const char* key)
{
    return settings_table[settings_row(QLatin1String(key))].current;
}

// Six significant digits hide the noise of a float: 0.05f shows as "0.05", not as 0.0500000007,
// and that text reads back as the same float. settings_to_widgets relies on this when it looks for
// a size in the list.
QString size_text(float size)
{
    return QString::number(size, 'g', 6);
}

// The size box's text as a number: "." or "," separates the decimals.
float grid_size_of(const QString& text, bool* ok)
{
    // toFloat expects a point whatever the system's locale, so "12,5" becomes "12.5" first. A
    // comma is never a thousands mark: "1,000" reads as 1.
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    return number.toFloat(ok);
}

} // namespace

// A mode beyond the last page falls back to the defaults dialog, which keeps the title lookups
// within their tables. The steps depend on each other: the table is filled, a copy is kept for
// comparison, the pages are built, and only then are the widgets filled.
win_settings::win_settings(QWidget* parent, Qt::WindowFlags flags, quint8 dialog_mode)
    : QDialog(parent, flags),
      mode(dialog_mode <= SETTINGS_PCB_WORKSPACE ? dialog_mode : quint8(SETTINGS_DEFAULTS))
{
    // The defaults dialog works on the values that load_settings supplies, any other mode on the
    // ones in use. Both go through the same table, so it has to be refilled for each dialog;
    // whatever a cancelled dialog left in it is replaced here.
    if (mode == SETTINGS_DEFAULTS)
        load_settings();
    else
        globals_to_settings();
    // accept compares the table with this copy to learn whether anything changed, so it must be
    // taken before the widgets can write to the table.
    for (int row = 0; row < settings_count; ++row) settings_before[row] = settings_table[row].current;

    setWindowTitle(tr(window_titles[mode]));
    setModal(true);
    auto* layout = new QGridLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (mode == SETTINGS_DEFAULTS) {
        tabs = new QTabWidget(this);
        tabs->setUsesScrollButtons(false);
        // Builds every page, so in this mode the widgets of all tabs exist together. The titles
        // start at mode 1, hence page - 1: page 1 takes entry 0, "SCH Drawing Style".
        for (quint8 page = SETTINGS_SCH_STYLE; page <= SETTINGS_PCB_WORKSPACE; ++page)
            tabs->addTab(build_page(page), tr(tab_titles[page - 1]));
        layout->addWidget(tabs, 1, 0);
    } else {
        QWidget* page = build_page(mode);
        // The tab widget takes over its pages by itself; a single page is given to the dialog
        // here.
        page->setParent(this);
        layout->addWidget(page, 1, 0);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    if (mode == SETTINGS_DEFAULTS) {
        factory_button = new QPushButton(tr("Load Factory Settings"), this);
        // Push buttons in a dialog are auto-default, so Enter would press the one with the focus.
        // With this switched off here and on Cancel, Enter stays with Ok.
        factory_button->setAutoDefault(false);
        connect(factory_button, &QPushButton::clicked, this, &win_settings::load_factory_settings);
        buttons->addWidget(factory_button);
    }
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_settings::accept);
    buttons->addWidget(ok_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_settings::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 2, 0);

    // Comes after all pages are built, because a widget that is still null is skipped without
    // notice.
    settings_to_widgets();

    // Only the modes that show colours need the timer. It calls timeout five times a second until
    // the dialog, its parent, is destroyed.
    if (mode == SETTINGS_DEFAULTS || mode == SETTINGS_SCH_COLOURS || mode == SETTINGS_PCB_COLOURS) {
        hover_timer = new QTimer(this);
        connect(hover_timer, &QTimer::timeout, this, &win_settings::timeout);
        hover_timer->start(200);
    }
}

win_settings::~win_settings() = default;

// Refills the size list for the chosen unit and selects by position, not by converted value: with
// 25 thou selected, the third entry, a change to mm selects 2. A size typed by hand is replaced by
// the selected entry.
void win_settings::grid_UM_changed(int)
{
    // Read before clear, which empties the box and resets its index to -1.
    const int position = grid_size_box->currentIndex();
    grid_size_box->clear();
    const bool thou = grid_unit_box->currentIndex() == 0;
    if (thou)
        for (float size : thou_sizes) grid_size_box->addItem(size_text(size));
    else
        for (float size : mm_sizes) grid_size_box->addItem(size_text(size));
    grid_size_box->setCurrentIndex(position >= 0 ? position : 0);
}

// Copies the table into whichever widgets exist; a null pointer means that the page is not part of
// this dialog. It runs once from the constructor and again each time the table is reloaded, so it
// must be able to overwrite earlier input.
void win_settings::settings_to_widgets()
{
    for (QTableWidget* table : colour_tables()) {
        if (!table) continue;
        for (int row = 0; row < table->rowCount(); ++row) {
            // Each swatch carries the number of its table row in its user data.
            // widgets_to_settings follows the same number back, so the order of the colours on
            // screen does not matter.
            QTableWidgetItem* swatch = table->item(row, 0);
            swatch->setBackground(settings_table[swatch->data(Qt::UserRole).toInt()].current.value<QColor>());
        }
    }

    for (const pen_field& pen : pen_fields) {
        layout_length* input = this->*pen.input;
        if (!input) continue;
        if (input->combo_mode)
            input->set_combo_value(setting(pen.key).toInt());
        else
            input->set_value(setting(pen.key).toInt());
    }
    for (const check_field& check : check_fields)
        if (QCheckBox* box = this->*check.box) box->setChecked(setting(check.key).toBool());
    for (const font_field& font : font_fields) {
        layout_font* input = this->*font.input;
        if (!input) continue;
        input->set_height(qint8(setting(font.height).toInt()));
        input->set_bold(setting(font.bold).toBool());
        input->set_italic(setting(font.italic).toBool());
    }

    if (pad_input) {
        const quint8 from = quint8(setting("PCB_pad_layer_from").toInt());
        const quint8 to = quint8(setting("PCB_pad_layer_to").toInt());
        pad_input->set_shape(qint8(setting("PCB_pad_shape").toInt()));
        pad_input->set_width(setting("PCB_pad_width").toInt());
        pad_input->set_height(setting("PCB_pad_height").toInt());
        pad_input->pad_via_set_layer_type(from, to);
        pad_input->set_drill(setting("PCB_pad_drill").toInt());
        // A pad on one layer keeps the drill it holds, not the one shown: it is the
        // table's, also after the factory values were loaded.
        pad_input->drill = setting("PCB_pad_drill").toInt();
        pad_input->read_widgets();
    }
    if (via_input) {
        const quint8 from = quint8(setting("PCB_via_layer_from").toInt());
        const quint8 to = quint8(setting("PCB_via_layer_to").toInt());
        via_input->set_width(setting("PCB_via_width").toInt());
        via_input->pad_via_set_layer_type(from, to);
        via_input->set_drill(setting("PCB_via_drill").toInt());
        // A via keeps its layer pair through read_widgets: it has to be the table's.
        via_input->layer_from = from;
        via_input->layer_to = to;
        via_input->read_widgets();
    }

    // The steps are whole numbers that a double holds exactly, so == finds them. A step outside
    // the list matches nothing and leaves the box on its present entry.
    if (artistic_grid_box) {
        const double step = setting("SCH_artistic_grid").toDouble();
        for (int entry = 0; entry < int(std::size(artistic_steps)); ++entry)
            if (artistic_steps[entry] == step) artistic_grid_box->setCurrentIndex(entry);
    }

    if (grid_size_box) {
        // The unit comes before the size: grid_UM_changed rebuilds the list and selects an entry,
        // which would overwrite a size set earlier.
        grid_unit_box->setCurrentIndex(setting("PCB_grid_thou").toBool() ? 0 : 1);
        const float size = float(setting("PCB_grid_size").toDouble());
        // A size outside the list falls back to the first entry, but the edit text set below still
        // shows the real value. With 7.5 thou the index is that of 100 while the box reads 7.5,
        // and since the text is what gets written back, 7.5 survives.
        int entry = 0;
        for (int i = 0; i < grid_size_box->count(); ++i) {
            bool ok = false;
            if (grid_size_of(grid_size_box->itemText(i), &ok) == size && ok) {
                entry = i;
                break;
            }
        }
        grid_size_box->setCurrentIndex(entry);
        grid_size_box->setEditText(size_text(size));
    }

    if (snap_none_button) {
        const char letter = char(setting("PCB_grid_snap").toInt());
        for (const snap_field& snap : snap_fields) {
            QRadioButton* button = this->*snap.button;
            // An unknown letter checks none: the group has to let go of its button.
            button->setAutoExclusive(false);
            button->setChecked(snap.letter == letter);
            button->setAutoExclusive(true);
        }
    }

    // This button stands for its whole group: the draft button and the height box have to be built
    // along with it.
    if (gerber_mode_button) {
        (setting("PCB_pad_via_filled").toBool() ? gerber_mode_button : draft_mode_button)->setChecked(true);
        const int height = setting("PCB_ident_height").toInt();
        // The entries stand for heights 2 to 100, so the index is the height less 2: height 10
        // selects entry 8. Any other height selects nothing.
        ident_height_box->setCurrentIndex(height >= 2 && height <= 100 ? height - 2 : -1);
    }
}

// Checks the widgets without touching the table and stops at the first bad value, so the user sees
// one warning at a time. In the defaults dialog the tabs that are not in front are checked as
// well.
bool win_settings::widgets_valid()
{
    for (const pen_field& pen : pen_fields) {
        layout_length* input = this->*pen.input;
        if (input && input->warn_if_invalid(tr(pen.name))) return false;
    }
    // The default pad and via become every new pad's and via's sizes: a size out of
    // range is refused here, not stored as the bound it broke.
    if (pad_input) {
        // The check looks at the input's fields, so what the user typed has to be read into them
        // first.
        pad_input->read_widgets();
        if (pad_input->warn_if_invalid(tr("Pad width"), tr("Pad height"), tr("Pad drill"))) return false;
    }
    if (via_input) {
        via_input->read_widgets();
        if (via_input->warn_if_invalid(tr("Via diameter"), QString(), tr("Via drill"))) return false;
    }
    // Every view divides by the grid step.
    if (grid_size_box) {
        bool ok = false;
        const float size = grid_size_of(grid_size_box->currentText(), &ok);
        // The negated comparison also refuses NaN, for which size > 0 is false, along with 0 and
        // negative sizes; isfinite refuses infinity. Text that is no number, or an empty box,
        // fails through ok.
        if (!ok || !(size > 0) || !std::isfinite(size)) {
            message_warning(nullptr, tr("Warning"), tr("Grid size parameter is not valid."));
            return false;
        }
    }
    return true;
}

// The reverse of settings_to_widgets, to be called only after widgets_valid has agreed. It changes
// the table alone; accept passes the values on. Rows whose widgets were not built keep the values
// the table was filled with.
void win_settings::widgets_to_settings()
{
    for (QTableWidget* table : colour_tables()) {
        if (!table) continue;
        for (int row = 0; row < table->rowCount(); ++row) {
            QTableWidgetItem* swatch = table->item(row, 0);
            settings_table[swatch->data(Qt::UserRole).toInt()].current =
                QVariant(swatch->background().color());
        }
    }

    for (const pen_field& pen : pen_fields)
        if (layout_length* input = this->*pen.input) setting(pen.key) = QVariant(int(input->value));
    for (const check_field& check : check_fields)
        if (QCheckBox* box = this->*check.box) setting(check.key) = QVariant(box->isChecked());
    for (const font_field& font : font_fields) {
        layout_font* input = this->*font.input;
        if (!input) continue;
        setting(font.height) = QVariant(int(input->height));
        setting(font.bold) = QVariant(input->bold);
        setting(font.italic) = QVariant(input->italic);
    }

    if (pad_input) {
        // Reads the widgets once more so that the fields stored below are current, without relying
        // on the earlier check to have done it.
        pad_input->read_widgets();
        setting("PCB_pad_shape") = QVariant(int(pad_input->shape));
        setting("PCB_pad_width") = QVariant(int(pad_input->width));
        setting("PCB_pad_height") = QVariant(int(pad_input->height));
        setting("PCB_pad_layer_from") = QVariant(int(pad_input->layer_from));
        setting("PCB_pad_layer_to") = QVariant(int(pad_input->layer_to));
        setting("PCB_pad_drill") = QVariant(int(pad_input->drill));
    }
    if (via_input) {
        via_input->read_widgets();
        setting("PCB_via_width") = QVariant(int(via_input->width));
        setting("PCB_via_layer_from") = QVariant(int(via_input->layer_from));
        setting("PCB_via_layer_to") = QVariant(int(via_input->layer_to));
        setting("PCB_via_drill") = QVariant(int(via_input->drill));
    }

    if (artistic_grid_box) {
        // No entry (-1) and entry 0 both give 10000; entry 2 gives 2500.
        const int entry = artistic_grid_box->currentIndex();
        setting("SCH_artistic_grid") = QVariant(
            entry > 0 && entry < int(std::size(artistic_steps)) ? artistic_steps[entry] : artistic_steps[0]);
    }

    // The size box stands for the whole grid page: the unit box and the three snap buttons have to
    // exist whenever it does.
    if (grid_size_box) {
        bool ok = false;
        // The ok flag needs no test here, because widgets_valid has already refused text that is
        // no number. The text is taken rather than the index, so that a typed size such as "12,5"
        // is stored as 12.5.
        setting("PCB_grid_size") = QVariant(double(grid_size_of(grid_size_box->currentText(), &ok)));
        setting("PCB_grid_thou") = QVariant(grid_unit_box->currentIndex() == 0);
        // No button checked (the letter was none of the three): the letter stays.
        for (const snap_field& snap : snap_fields)
            if ((this->*snap.button)->isChecked()) setting("PCB_grid_snap") = QVariant(int(snap.letter));
    }

    if (gerber_mode_button) {
        setting("PCB_pad_via_filled") = QVariant(gerber_mode_button->isChecked());
        // A height the list does not hold shows no entry; untouched, it stays.
        const int entry = ident_height_box->currentIndex();
        // Undoes the offset used when filling the box: entry 8 is height 10.
        if (entry >= 0) setting("PCB_ident_height") = QVariant(entry + 2);
    }
}

// Nothing is changed until all widgets have passed the check; after a refusal the dialog stays
// open with the input as it was. The defaults dialog then saves the table and leaves the values in
// use alone, while the other modes put the table into use.
void win_settings::accept()
{
    if (!widgets_valid()) return;
    widgets_to_settings();
    if (mode == SETTINGS_DEFAULTS) {
        save_settings();
    } else {
        // Comes before the calls below, so that they already find the new values.
        settings_to_globals();
        if (main_window) {
            main_window->sb_grid_tooltip();
            main_window->sb_style_tooltip();
        }
        if (mode == SETTINGS_SCH_WORKSPACE) apply_wire_pen_width();
        // A project keeps its settings in its file, but they change without undo.
        bool changed = false;
        // Compares values, not edits: pressing Ok untouched, or after setting a value back to what
        // it was, does not mark the project as modified.
        for (int row = 0; row < settings_count; ++row)
            if (!(settings_table[row].current == settings_before[row])) changed = true;
        if (changed && file_type == FILE_PROJECT && main_window) main_window->mark_file_modified();
    }
    QDialog::accept();
}

// Resets the table and shows the result, but saves nothing: that waits for accept. After Cancel
// the reset values are dropped, since the next dialog refills the table when it is built.
void win_settings::load_factory_settings()
{
    // The answer is the position of the chosen button, so 0 is Ok and anything else leaves the
    // table and the widgets alone.
    if (message_question(this, QStringLiteral("Ostrel"),
                         tr("Attention: this operation will affect all tabs. Proceed?"),
                         {tr("&Ok"), tr("&Cancel.")}, 0, 1, QMessageBox::Warning) != 0)
        return;
    reset_settings_to_factory();
    // Without this the widgets would still hold the old values, and accept would write them back
    // over the reset table.
    settings_to_widgets();
}

// Works like load_factory_settings, but takes its values from load_settings, as the constructor
// does for the defaults dialog. In a dialog with a single page the rows of the other pages are
// reloaded too, and Ok passes on the table with them included.
void win_settings::load_general_default_settings()
{
    if (message_question(this, QStringLiteral("Ostrel"),
                         tr("Attention: this operation will affect all tabs. Proceed?"),
                         {tr("&Ok"), tr("&Cancel.")}, 0, 1, QMessageBox::Warning) != 0)
        return;
    load_settings();
    settings_to_widgets();
}
