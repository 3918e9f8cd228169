/*
 * Builds a modal properties dialog from three facts fixed in the constructor: library mode,
 * whether the current view is schematic, and whether the open file is a project. They decide which
 * widgets exist, so accept and is_changed branch on the same flags before touching a widget or a
 * value. The two-column tables work on text: pairs_of_text fills them, the add, edit and remove
 * slots change the table alone, and accept turns the rows back into text in `result`. The device
 * editor looks the symbol up through dialogs_host, not through this dialog, so run_device_editor
 * updates that symbol first and puts its object list back afterwards.
 */
#include "dialogs/win_component_prop.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/win_devices_edit.h"
#include "dialogs/win_ungated_pins_edit.h"
#include "dialogs/win_unicode_input.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/document_data.h"
#include "model/scene.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The new layout is installed on the owner, which then deletes it. Call this once per widget,
// because Qt refuses a second layout on a widget that already has one.
QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

// The owner widget deletes the button. The caller connects the click itself and adds the button to
// a grid.
QToolButton* tool_button(QWidget* owner, const char* icon)
{
    auto* button = new QToolButton(owner);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setAutoRaise(true);
    button->setCheckable(false);
    return button;
}

QLabel* form_label(const QString& text, QWidget* owner)
{
    auto* label = new QLabel(text, owner);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A free function has no translation context of its own, so the title is looked up under QObject.
// The texts passed in are already translated by the dialog's tr.
void warn(const QString& text)
{
    message_warning(nullptr, QObject::tr("Warning"), text);
}

// Rows are kept in ascending order of their first column's text (so pin 10 comes before
// pin 2), also after an insertion or an edit.
void sort_rows(QTableWidget* table)
{
    table->sortItems(0, Qt::AscendingOrder);
}

// The table owns the items and deletes the ones they replace. Write both cells first and call
// sort_rows afterwards: sorting can move the row, and `row` would then name a different entry.
void set_row(QTableWidget* table, int row, const QString& first, const QString& second)
{
    table->setItem(row, 0, new QTableWidgetItem(first));
    table->setItem(row, 1, new QTableWidgetItem(second));
    table->resizeRowToContents(row);
}

// A new row goes on top, then the table is sorted again.
void insert_row(QTableWidget* table, const QString& first, const QString& second)
{
    table->insertRow(0);
    set_row(table, 0, first, second);
    sort_rows(table);
}

// QTableWidget gives null for a cell that was never filled; such a cell reads as empty text.
QString cell_text(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

QStringList ident_prefix_items()
{
    // The first blank ends the prefix: alias_index_changed cuts there, so "C   (Capacitor)"
    // becomes "C". A new entry needs its prefix first and at least one blank after it.
    return {QStringLiteral("C   (Capacitor)"),  QStringLiteral("D   (Diode)"),
            QStringLiteral("F   (Fuse)"),       QStringLiteral("H   (Header)"),
            QStringLiteral("L   (Inductor)"),   QStringLiteral("Q   (Fet)"),
            QStringLiteral("R   (Resistor)"),   QStringLiteral("S   (Switch)"),
            QStringLiteral("T   (Transistor)"), QStringLiteral("U   (IC)"),
            QStringLiteral("V   (Battery)"),    QStringLiteral("X   (Crystal)"),
            QStringLiteral("K   (Relay)")};
}

QList<QStringList> pairs_of_text(const QString& text)
{
    // "5;VCC;;10;GND;7" splits into 5, VCC, 10, GND and 7. The loop takes the pairs at 0 and 2 and
    // stops at 4, where no partner follows, so the result is (5, VCC) and (10, GND). Empty text
    // gives an empty list.
    const QStringList items = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QList<QStringList> pairs;
    for (int i = 0; i + 1 < items.size(); i += 2) pairs.append({items.at(i), items.at(i + 1)});
    return pairs;
}

// Rows (10, GND) and (5, VCC) give "10;GND;5;VCC", with no separator at the end; a table without
// rows gives empty text. The order is that of the table, which sort_rows sets, not that of the
// text it was filled from.
QString text_of_table(const QTableWidget* table)
{
    QStringList items;
    for (int row = 0; row < table->rowCount(); ++row)
        items << cell_text(table, row, 0) + QLatin1Char(';') + cell_text(table, row, 1);
    return items.join(QLatin1Char(';'));
}

win_component_prop::win_component_prop(QWidget* parent, Qt::WindowFlags flags, myComponent* component_,
                                       bool library_mode_)
    : QDialog(parent, flags), component(component_), library_mode(library_mode_),
      result(component_prop_result::of(component_))
{
    // Both flags are set before the pages are built, since the page builders choose their widgets
    // by them. Without a current view the dialog behaves as for a board: no pin visibility, no
    // devices and no ungated pins.
    schematic = dialogs_host().current_view() && dialogs_host().current_view()->is_schematic;
    project = dialogs_host().file_kind() == FILE_PROJECT;
    setWindowTitle(tr("Properties"));
    setModal(true);
    QGridLayout* layout = grid_of(this);
    // The dialog keeps the size its contents ask for, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    tabs = new QTabWidget(this);
    tabs->setUsesScrollButtons(false);
    // The order of these calls is the order of the tabs. Without a schematic view the second page
    // is not built, and ungated_table stays null.
    build_general_page();
    if (schematic) build_ungated_page();
    layout->addWidget(tabs, 1, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_component_prop::accept);
    buttons->addWidget(ok_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    // A button with auto-default takes over the Enter key while it has the focus. Cancel and the
    // table buttons are kept out of that, so Enter stays with Ok.
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_component_prop::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 2, 0);
}

// The widgets are children of the dialog and are deleted with it; the component belongs to someone
// else and is left alone.
win_component_prop::~win_component_prop() = default;

void win_component_prop::build_general_page()
{
    general_page = new QWidget(tabs);
    QGridLayout* page = grid_of(general_page);

    auto* group = new QGroupBox(tr("Component"), general_page);
    QGridLayout* grid = grid_of(group);
    // One of alias_combo and ident_edit is created and the other stays null. accept picks the one
    // to read by library_mode, so the two places must change together.
    if (library_mode) {
        grid->addWidget(form_label(tr("Alias"), group), 0, 0);
        alias_combo = new QComboBox(group);
        alias_combo->setEditable(true);
        // Filling an empty combo box selects its first entry, so the component's alias is put into
        // the edit field afterwards. The signal is connected last, so that neither step runs the
        // slot.
        alias_combo->addItems(ident_prefix_items());
        alias_combo->setEditText(component->alias);
        connect(alias_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &win_component_prop::alias_index_changed);
        grid->addWidget(alias_combo, 0, 1);
    } else {
        grid->addWidget(form_label(tr("Ident"), group), 0, 0);
        ident_edit = new QLineEdit(component->name, group);
        grid->addWidget(ident_edit, 0, 1);
        ident_button = tool_button(group, ":/Resources/keyboard.png");
        connect(ident_button, &QToolButton::clicked, this, &win_component_prop::unicode_input_ident_pressed);
        grid->addWidget(ident_button, 0, 2);
    }
    // Outside a project value_edit stays null, and accept then keeps the component's own value.
    if (project) {
        grid->addWidget(form_label(tr("Value"), group), 1, 0);
        value_edit = new QLineEdit(component->value, group);
        grid->addWidget(value_edit, 1, 1);
        value_button = tool_button(group, ":/Resources/keyboard.png");
        connect(value_button, &QToolButton::clicked, this, &win_component_prop::unicode_input_value_pressed);
        grid->addWidget(value_button, 1, 2);
    }
    grid->setColumnStretch(1, 1);
    page->addWidget(group, 0, 0);
    tabs->addTab(general_page, tr("General"));

    // Boards and footprint files end here: the pin boxes, the footprint field and the devices
    // table stay null. The later code reaches the first two only when schematic is set, and tests
    // devices_table for null where it might be missing.
    if (!schematic) {
        // A footprint whose part comes from a schematic takes its ident and value from
        // there (Update Netlist).
        if (component->idstamp > 0) general_page->setEnabled(false);
        return;
    }

    auto* show = new QGroupBox(tr("Show"), general_page);
    QGridLayout* show_grid = grid_of(show);
    pin_numbers_box = new QCheckBox(tr("Pin numbers are visible"), show);
    pin_numbers_box->setChecked(component->pinnumbervisible);
    show_grid->addWidget(pin_numbers_box, 0, 0);
    pin_names_box = new QCheckBox(tr("Pin names are visible (IC style)"), show);
    pin_names_box->setChecked(component->pinnamevisible);
    show_grid->addWidget(pin_names_box, 1, 0);
    page->addWidget(show, 1, 0);

    // A project links one footprint to the placed part, while a symbol file lists the devices it
    // can be, each with a footprint. Just one of footprint_edit and devices_table therefore
    // exists, and accept and is_changed choose by the same flag.
    if (project) {
        auto* footprint = new QGroupBox(tr("Footprint"), general_page);
        QGridLayout* footprint_grid = grid_of(footprint);
        footprint_edit = new QLineEdit(component->footprintlink, footprint);
        footprint_grid->addWidget(footprint_edit, 0, 0);
        footprint_button = tool_button(footprint, ":/Resources/folder.png");
        connect(footprint_button, &QToolButton::clicked, this, &win_component_prop::browse);
        footprint_grid->addWidget(footprint_button, 0, 1);
        footprint_grid->setColumnStretch(0, 1);
        footprint_grid->setColumnStretch(1, 0);
        page->addWidget(footprint, 2, 0);
    } else {
        auto* devices = new QGroupBox(tr("Devices"), general_page);
        // The group is passed without a layout because build_table installs one. The three button
        // pointers are filled during the call, so the connections have to follow it.
        devices_table = build_table(devices, tr("Device"), tr("Footprint"), component->devices,
                                    &devices_add_button, &devices_remove_button, &devices_edit_button);
        connect(devices_add_button, &QPushButton::clicked, this, &win_component_prop::devices_add);
        connect(devices_remove_button, &QPushButton::clicked, this, &win_component_prop::devices_remove);
        connect(devices_edit_button, &QPushButton::clicked, this, &win_component_prop::devices_edit);
        page->addWidget(devices, 2, 0);
    }
}

void win_component_prop::build_ungated_page()
{
    ungated_page = new QWidget(tabs);
    // The page itself is the owner here, so the table and its buttons fill the whole tab without a
    // group box around them.
    ungated_table = build_table(ungated_page, tr("Pin"), tr("Net"), component->ungatedpins,
                                &ungated_add_button, &ungated_remove_button, &ungated_edit_button);
    connect(ungated_add_button, &QPushButton::clicked, this, &win_component_prop::ungated_pins_add);
    connect(ungated_remove_button, &QPushButton::clicked, this, &win_component_prop::ungated_pins_remove);
    connect(ungated_edit_button, &QPushButton::clicked, this, &win_component_prop::ungated_pins_edit);
    // In a project only the net of an existing ungated pin can change.
    if (project) {
        ungated_add_button->setEnabled(false);
        ungated_remove_button->setEnabled(false);
    }
    tabs->addTab(ungated_page, tr("Ungated pins"));
}

QTableWidget* win_component_prop::build_table(QWidget* owner, const QString& first, const QString& second,
                                              const QString& text, QPushButton** add, QPushButton** remove,
                                              QPushButton** edit)
{
    // Serves both the devices and the ungated pins, which differ in headers, text and slots. The
    // buttons come back through the pointer arguments, unconnected, so that the caller can attach
    // its own slots.
    QGridLayout* grid = grid_of(owner);
    auto* table = new QTableWidget(0, 2, owner);
    table->setHorizontalHeaderLabels({first, second});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Automatic sorting must stay off. With it on, the first setItem of set_row could move the
    // row, and the second text would land in another one. Sorting is done by sort_rows, after a
    // row is complete.
    table->setSortingEnabled(false);
    table->horizontalHeader()->setSectionsClickable(false);
    table->setContextMenuPolicy(Qt::NoContextMenu);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(true);
    const QList<QStringList> pairs = pairs_of_text(text);
    // The rows must exist before set_row, because setItem does not add any.
    table->setRowCount(pairs.size());
    for (int row = 0; row < pairs.size(); ++row) set_row(table, row, pairs[row][0], pairs[row][1]);
    sort_rows(table);
    // The table spans four grid rows: three stand beside the buttons, and the fourth takes the
    // spare height, which keeps the buttons at the top.
    grid->addWidget(table, 0, 0, 4, 1);

    const struct
    {
        // The texts are marked for translation here and translated in the loop, where tr looks
        // them up under this class.
        const char* text;
        const char* icon;
        QPushButton** button;
    } buttons[] = {{QT_TR_NOOP("Add"), ":/Resources/add.png", add},
                   {QT_TR_NOOP("Remove"), ":/Resources/delete.png", remove},
                   {QT_TR_NOOP("Edit"), ":/Resources/textfield_rename.png", edit}};
    int row = 0;
    for (const auto& b : buttons) {
        *b.button = new QPushButton(QIcon(QString::fromLatin1(b.icon)), tr(b.text), owner);
        (*b.button)->setAutoDefault(false);
        grid->addWidget(*b.button, row++, 1);
    }
    grid->setRowStretch(3, 1);
    return table;
}

// --- Alias, ident, value, footprint ---

void win_component_prop::alias_index_changed(int)
{
    // Works on the edit field rather than on the index, so it serves a chosen entry and typed text
    // alike: "R   (Resistor)" gives "R", " U " gives "U", and text without an inner blank is kept
    // whole. Running it again on its own result changes nothing.
    const QString text = alias_combo->currentText().trimmed();
    const int blank = text.indexOf(QLatin1Char(' '));
    alias_combo->setEditText(blank < 0 ? text : text.left(blank));
}

void win_component_prop::unicode_input_ident_pressed()
{
    open_unicode_input(this, ident_edit);
}

void win_component_prop::unicode_input_value_pressed()
{
    open_unicode_input(this, value_edit);
}

void win_component_prop::browse()
{
    const QString file = choose_footprint(this, footprint_edit->text());
    // Empty means that the browser was cancelled or had no file selected; the present link stays.
    if (file.isEmpty()) return;
    // On a mismatch the user has already been told, and the field keeps its old text. The
    // component is the placed part, since this button exists in projects only.
    if (footprint_fits(file, dialogs_host().file_kind(), component)) footprint_edit->setText(file);
}

// --- Ungated pins ---

bool win_component_prop::refuse_for_footprint_devices() const
{
    // Projects have no devices table, so nothing is refused there.
    if (!devices_table) return false;
    for (int row = 0; row < devices_table->rowCount(); ++row) {
        // A device without a footprint has no pad numbers to conflict with, so it doesn't block
        // the change. The first row with a footprint is enough to refuse, which also means a
        // single warning.
        if (cell_text(devices_table, row, 1).isEmpty()) continue;
        warn(tr("Please remove footprint devices.\nIf you add new ungated pins then the pad numbers will be "
                "incompatible."));
        return true;
    }
    return false;
}

void win_component_prop::ungated_pins_add()
{
    // The refusal comes before the editor opens, so nobody fills in a pin that is then turned
    // down.
    if (refuse_for_footprint_devices()) return;
    // Row -1 stands for a new pin, hence the empty texts.
    win_ungated_pins_edit editor(this, modal_dialog_flags, -1, QString(), QString());
    if (run_dialog(editor) != QDialog::Accepted) return;
    insert_row(ungated_table, editor.pin_edit->text(), editor.net_edit->text());
}

void win_component_prop::ungated_pins_edit()
{
    // The current row is -1 while nothing is selected, and the slot then does nothing. The editor
    // is modal, so the row number still fits when it returns.
    const int row = ungated_table->currentRow();
    if (row < 0) return;
    win_ungated_pins_edit editor(this, modal_dialog_flags, row, cell_text(ungated_table, row, 0),
                                 cell_text(ungated_table, row, 1));
    if (run_dialog(editor) != QDialog::Accepted) return;
    set_row(ungated_table, row, editor.pin_edit->text(), editor.net_edit->text());
    sort_rows(ungated_table);
}

void win_component_prop::ungated_pins_remove()
{
    const int row = ungated_table->currentRow();
    if (row < 0) return;
    if (refuse_for_footprint_devices()) return;
    // The answer is compared with 0, the place of Yes in the button list; any other result keeps
    // the row. Both texts go into one arg call, so a "%2" inside a pin name is not taken for a
    // placeholder.
    const int answer =
        message_question(this, QStringLiteral("Ostrel"),
                         tr("Do you want to remove pin=%1 net=%2 ?")
                             .arg(cell_text(ungated_table, row, 0), cell_text(ungated_table, row, 1)),
                         {tr("&Yes"), tr("&No")}, 0, -1);
    // Removing a row leaves the others in order, so no new sort is needed.
    if (answer == 0) ungated_table->removeRow(row);
}

// --- Devices ---

void win_component_prop::refresh_edited_symbol()
{
    // The symbol is taken from the current view because the device editor finds it there too.
    // Without a symbol or a scene nothing is touched.
    myComponent* symbol =
        dialogs_host().current_view() ? dialogs_host().current_view()->library_component : nullptr;
    if (!symbol || !dialogs_host().current_scene()) return;
    // The list is rebuilt from the scene, so pins drawn or deleted since the file was opened count
    // in the footprint check. It borrows the pointers; the objects are not copied.
    symbol->objects.clear();
    for (object_data* o : dialogs_host().current_scene()->objects()) symbol->objects.append(o);
    symbol->ungatedpins = ungated_table ? text_of_table(ungated_table) : symbol->ungatedpins;
}

void win_component_prop::run_device_editor(int row)
{
    myComponent* symbol =
        dialogs_host().current_view() ? dialogs_host().current_view()->library_component : nullptr;
    // The list must be copied before the refresh, which clears it. The copy is put back whether
    // the editor is accepted or cancelled.
    const QList<object_data*> own_objects = symbol ? symbol->objects : QList<object_data*>();
    refresh_edited_symbol();
    win_devices_edit editor(this, modal_dialog_flags, row,
                            row < 0 ? QString() : cell_text(devices_table, row, 0),
                            row < 0 ? QString() : cell_text(devices_table, row, 1));
    const int answer = run_dialog(editor);
    // The objects of a symbol file are the document's, not the part's: the list served
    // the footprint check only. Kept, it would name objects that a later deletion frees.
    if (symbol) symbol->objects = own_objects;
    if (answer != QDialog::Accepted) return;
    // A new device is inserted and an edited one overwritten in place; both paths end with a sort,
    // so the row may stand elsewhere afterwards.
    if (row < 0) {
        insert_row(devices_table, editor.device_edit->text(), editor.footprint_edit->text());
    } else {
        set_row(devices_table, row, editor.device_edit->text(), editor.footprint_edit->text());
        sort_rows(devices_table);
    }
}

void win_component_prop::devices_add()
{
    run_device_editor(-1);
}

void win_component_prop::devices_edit()
{
    // The check for no selection has to happen here: passing -1 on would open the editor for a new
    // device.
    const int row = devices_table->currentRow();
    if (row < 0) return;
    run_device_editor(row);
}

void win_component_prop::devices_remove()
{
    const int row = devices_table->currentRow();
    if (row < 0) return;
    const int answer =
        message_question(this, QStringLiteral("Ostrel"),
                         tr("Do you want to remove device=%1 footprint=%2 ?")
                             .arg(cell_text(devices_table, row, 0), cell_text(devices_table, row, 1)),
                         {tr("&Yes"), tr("&No")}, 0, -1);
    if (answer == 0) devices_table->removeRow(row);
}

// --- Accept ---

void win_component_prop::accept()
{
    // A gate whose part came from the board alone can't be changed on a sheet.
    if (schematic && component->idstamp < 0) {
        // Ok closes the dialog as if cancelled, so an opener that waits for Accepted pushes no
        // change.
        QDialog::reject();
        return;
    }
    if (library_mode) {
        // Choosing the entry that is already current puts its full text back without a change
        // signal, and typed text sends none either. Cutting once more keeps "C   (Capacitor)" from
        // being stored as the alias.
        alias_index_changed(alias_combo->currentIndex());
        if (alias_combo->currentText().isEmpty()) {
            warn(tr("Alias can't be empty"));
            return;
        }
        result.alias = alias_combo->currentText();
        // Ident and value are not shown in library mode, so the component's own are carried over.
        result.ident = component->name;
        result.value = component->value;
    } else {
        const QString ident = ident_edit->text();
        if (ident.isEmpty()) {
            warn(tr("Name can't be empty"));
            return;
        }
        // Every component of every document: gates of the same part and its footprint
        // share the idstamp and the ident, and any other part with the ident is a clash,
        // wherever it stands in its document's list.
        for (const myGraphicsView* view : dialogs_host().graphic_views())
            for (const myComponent* other : view->components)
                if (other != component && other->name == ident && other->idstamp != component->idstamp) {
                    // With R1 edited at idstamp 7, another R1 with idstamp 7 passes as the same
                    // part, while one with idstamp 9 leads here. The dialog stays open and
                    // `result` is still untouched.
                    warn(tr("Duplicated Ident. Change it."));
                    return;
                }
        result.alias = component->alias;
        result.ident = ident;
        result.value = value_edit ? value_edit->text() : component->value;
    }
    // Without a schematic view, the remaining fields of `result` keep the values copied from the
    // component in the constructor.
    if (schematic) {
        result.pinnumbervisible = pin_numbers_box->isChecked() ? 1 : 0;
        result.pinnamevisible = pin_names_box->isChecked() ? 1 : 0;
        result.ungatedpins = text_of_table(ungated_table);
        if (project)
            result.footprintlink = footprint_edit->text();
        else
            result.devices = text_of_table(devices_table);
    }
    // Closing comes last, when `result` is complete. The member hides QDialog::result(), so
    // openers take the exit code from run_dialog.
    QDialog::accept();
}

// Compares `result`, not the widgets, so it tells something only after accept has filled it.
// Library mode looks at the alias alone, a placed part at ident and value.
bool win_component_prop::is_changed() const
{
    if (library_mode ? result.alias != component->alias
                     : (result.ident != component->name || result.value != component->value))
        return true;
    if (!schematic) return false;
    if (result.pinnumbervisible != component->pinnumbervisible ||
        result.pinnamevisible != component->pinnamevisible || result.ungatedpins != component->ungatedpins)
        return true;
    // Compares the one list or link that accept filled for this kind of file.
    return project ? result.footprintlink != component->footprintlink : result.devices != component->devices;
}

// --- The opener of library mode ---
