/*
 * Collects print settings in a dialog and sends the current scene to one of two long-lived
 * printers, one for PDF and one for paper. The constructor picks the printer and builds different
 * widgets for schematics and boards; the change slots copy the radio buttons into scale, landscape
 * and colour_mode. Print Setup alters the printer itself, after which the labels and the fit scale
 * are worked out again. Accept configures the printer, measures its paper, builds the
 * scene-to-page transform and prints, in that order, because each step reads what the one before
 * it set.
 */
#include "dialogs/win_print.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/message_box.h"
#include "dialogs/my_layers.h"
#include "editor/view.h"
#include "editor/view_paint_state.h"
#include "files/atomic_save.h"
#include "model/document_data.h"
#include "model/scene.h"
#include "model/tables.h"
#include "outputs/print_pages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Both stay null until printer_of_kind first needs them. renewed_pdf_printer deletes and replaces
// the PDF one, so a copy of this pointer does not stay valid across an export.
QPrinter* pdf_printer = nullptr;
QPrinter* paper_printer = nullptr;

namespace {

// Offsets of a board on the paper: ten inches either way.
constexpr qint32 offset_limit = 1000000;

// The resolutions of the two outputs: the PDF stays vector, so its resolution only
// sets how finely coordinates are kept; paper is rendered into one page image.
constexpr int pdf_resolution = 1200;
constexpr int paper_resolution = 300;

// The largest paper row index that is not one of the two Custom rows.
constexpr int last_fixed_row = 21;

// Guards every lookup by a view's or a size input's row, since -1 stands for no row.
bool is_paper_row(int index)
{
    return index >= 0 && index < paper_format_count;
}

void free_printers()
{
    delete pdf_printer;
    pdf_printer = nullptr;
    delete paper_printer;
    paper_printer = nullptr;
}

// The printer of the kind, made on first use. Both go when the application does,
// while the platform's print support still exists.
QPrinter* printer_of_kind(bool to_pdf)
{
    // A reference to the global pointer, so that the assignment below fills pdf_printer or
    // paper_printer itself and the next dialog finds the same printer.
    QPrinter*& printer = to_pdf ? pdf_printer : paper_printer;
    if (!printer) {
        // The static initialiser runs once however many printers are made, so free_printers is
        // registered a single time for both kinds. The comma expression supplies a value because
        // qAddPostRoutine returns none.
        static const bool registered = (qAddPostRoutine(free_printers), true);
        Q_UNUSED(registered);
        printer = new QPrinter(QPrinter::HighResolution);
    }
    return printer;
}

// The PDF printer for one export, in place of the one before it: a PDF engine keeps the
// failed state of a write for as long as it lives, so that after one export failed (a
// full disk, a file size limit) every later one would write an empty file. The new one
// takes over what the user chose on the old one, its page (paper size, orientation,
// margins) and full-page mode; everything else each export sets itself.
QPrinter* renewed_pdf_printer()
{
    // If no PDF printer exists yet, this makes one, so there are always settings to copy from.
    QPrinter* old = printer_of_kind(true);
    auto* fresh = new QPrinter(QPrinter::HighResolution);
    // The format comes first because changing it can swap the print engine; the page settings then
    // go to the engine that will write the file.
    fresh->setOutputFormat(QPrinter::PdfFormat);
    fresh->setFullPage(old->fullPage());
    fresh->setPageLayout(old->pageLayout());
    // Deleted only after its layout was copied. A win_print still holds this pointer, so the
    // caller must store the returned printer in its place.
    delete old;
    pdf_printer = fresh;
    return fresh;
}

QPixmap resource_picture(const char* name)
{
    return QPixmap(QStringLiteral(":/Resources/") + QLatin1String(name));
}

QLabel* picture_label(const char* name)
{
    auto* label = new QLabel;
    label->setPixmap(resource_picture(name));
    return label;
}

// Installs the layout on the group, so widgets added to it become the group's children and are
// freed with it. Call it once per group, as a widget holds one layout.
template <class L> L* group_layout(QGroupBox* group)
{
    auto* layout = new L(group);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    return layout;
}

// A horizontal row of an expanding space and the given buttons: they sit at the right.
QHBoxLayout* button_row(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

// The three radio buttons of a group, the first at the top.
QGroupBox* radio_group(const QString& title, std::initializer_list<QRadioButton*> buttons)
{
    // Radio buttons exclude each other among children of the same parent. Adding them to the
    // group's layout gives them the group as parent, which keeps the scale choice independent of
    // the colour and orientation choices.
    auto* group = new QGroupBox(title);
    auto* column = group_layout<QVBoxLayout>(group);
    for (QRadioButton* b : buttons) column->addWidget(b);
    return group;
}

} // namespace

// Most widgets are made without a parent and get one when their layout is attached to the dialog.
// A widget that a document kind does not lay out must therefore be given a parent by hand, as is
// done near the end.
win_print::win_print(QWidget* parent, Qt::WindowFlags flags, bool pdf) : QDialog(parent, flags), to_pdf(pdf)
{
    // Without a view the dialog takes the board layout, and accept then returns without printing.
    const myGraphicsView* view = dialogs_host().current_view();
    schematic = view && view->is_schematic;
    setWindowTitle(to_pdf ? tr("Print to PDF") : tr("Print"));
    setModal(true);

    layer_list = new My_Layers;
    layer_list->mode_letter = 'P';
    layer_list->fill();
    layer_list->fit_height();

    // Chosen and configured before anything reads it.
    printer = printer_of_kind(to_pdf);
    printer->setOutputFormat(QPrinter::NativeFormat);
    if (to_pdf) {
        printer->setFullPage(true);
        printer->setOutputFormat(QPrinter::PdfFormat);
    }

    const int page_row = view ? view->view_page_format_index() : -1;
    destination_format_label = new QLabel;
    original_format_label = new QLabel(
        tr("Original format: ") + (is_paper_row(page_row) ? paper_size_table[page_row].name : QString()));

    auto* printer_group = new QGroupBox(tr("Printer"));
    auto* printer_grid = group_layout<QGridLayout>(printer_group);
    if (to_pdf) {
        printer_label = picture_label("pdf.png");
    } else {
        printer_label = new QLabel(printer->printerName());
    }
    printer_grid->addWidget(printer_label, 0, 0);
    setup_button = new QPushButton(tr("Print Setup"));
    setup_button->setAutoDefault(false);
    connect(setup_button, &QPushButton::clicked, this, &win_print::printer_dialog);
    QHBoxLayout* setup_row = button_row({setup_button});
    // Schematics show the destination format in the Scale group below, so only boards place that
    // label here. Its text for boards is first set after an accepted Print Setup.
    if (schematic) {
        printer_grid->addLayout(setup_row, 1, 0);
    } else {
        printer_grid->addWidget(destination_format_label, 1, 0);
        printer_grid->addLayout(setup_row, 2, 0);
    }

    auto* options = new QVBoxLayout;
    options->setSpacing(6);
    options->addWidget(printer_group);
    options->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    if (schematic) {
        auto* scale_group = new QGroupBox(tr("Scale"));
        auto* scale_grid = group_layout<QGridLayout>(scale_group);
        fit_scale_label = new QLabel;
        // Read from top to bottom: the original format, the scale that is applied, and the format
        // it ends up on.
        QWidget* column[] = {original_format_label, picture_label("arrow_down.png"), fit_scale_label,
                             picture_label("arrow_down.png"), destination_format_label};
        for (int row = 0; row < 5; ++row) scale_grid->addWidget(column[row], row + 1, 0, Qt::AlignHCenter);
        options->addWidget(scale_group);
    } else {
        orientation_picture = new QLabel;
        portrait_button = new QRadioButton(tr("Portrait"));
        landscape_button = new QRadioButton(tr("Landscape"));
        auto* orientation_group = new QGroupBox(tr("Orientation"));
        auto* orientation_grid = group_layout<QGridLayout>(orientation_group);
        orientation_grid->addWidget(orientation_picture, 0, 0, 2, 1);
        orientation_grid->addWidget(portrait_button, 0, 1);
        orientation_grid->addWidget(landscape_button, 1, 1);
        orientation_grid->setColumnStretch(1, 1);
        // The buttons are connected only after the first choice is made, so no slot runs for it;
        // the field and the picture have to be set by hand to agree with the checked button. Scale
        // and colour mode below follow the same pattern.
        landscape = false;
        portrait_button->setChecked(true);
        orientation_picture->setPixmap(resource_picture("portrait.png"));
        connect(portrait_button, &QRadioButton::toggled, this, &win_print::change_page_orientation);
        connect(landscape_button, &QRadioButton::toggled, this, &win_print::change_page_orientation);
        options->addWidget(orientation_group);

        real_size_button = new QRadioButton(tr("1:1 - Real size"));
        double_size_button = new QRadioButton(tr("2:1 - Double size"));
        half_size_button = new QRadioButton(tr("1:2 - Half size"));
        options->addWidget(
            radio_group(tr("Scale"), {real_size_button, double_size_button, half_size_button}));
        real_size_button->setChecked(true);
        scale = 1.0;
        for (QRadioButton* b : {real_size_button, double_size_button, half_size_button})
            connect(b, &QRadioButton::toggled, this, &win_print::change_pcb_scale);

        auto* offset_group = new QGroupBox(tr("Offset"));
        auto* offset_column = group_layout<QVBoxLayout>(offset_group);
        offset_x = new layout_length(QStringLiteral("x:"), 0, -offset_limit, offset_limit, false);
        offset_y = new layout_length(QStringLiteral("y:"), 0, -offset_limit, offset_limit, false);
        offset_column->addLayout(offset_x);
        offset_column->addLayout(offset_y);
        // The offsets start in the unit of the drawing's own page; accepting Print Setup may
        // change it to that of the printer's paper.
        if (is_paper_row(page_row)) {
            offset_x->set_unit(quint8(paper_size_table[page_row].unit));
            offset_y->set_unit(quint8(paper_size_table[page_row].unit));
        }
        options->addWidget(offset_group);

        auto* options_group = new QGroupBox(tr("Options"));
        auto* options_row = group_layout<QHBoxLayout>(options_group);
        mirror_x = new QCheckBox(tr("X mirror?"));
        options_row->addWidget(mirror_x);
        options->addWidget(options_group);
        options->addStretch();
    }

    colour_button = new QRadioButton(tr("Color"));
    grayscale_button = new QRadioButton(tr("Grayscale"));
    black_button = new QRadioButton(tr("All colors as black"));
    options->addWidget(radio_group(tr("Color Mode"), {colour_button, grayscale_button, black_button}));
    black_button->setChecked(true);
    colour_mode = 'B';
    for (QRadioButton* b : {colour_button, grayscale_button, black_button})
        connect(b, &QRadioButton::toggled, this, &win_print::change_colormode);

    // Has to come after both labels and the printer are ready. compute_fit_scale writes
    // fit_scale_label, which boards do not have.
    if (schematic) {
        destination_format_label->setText(destination_format_text(this));
        compute_fit_scale(this);
    }

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addLayout(options, 0, 0);
    // The kind that does not lay out a widget still makes it the dialog's child, so that it is
    // freed with the dialog, and hides it so that it does not appear over the others.
    if (schematic) {
        // Built for both kinds, shown for boards only.
        layer_list->setParent(this);
        layer_list->hide();
    } else {
        auto* layers_column = new QVBoxLayout;
        layers_column->addWidget(layer_list);
        layers_column->addStretch();
        grid->addLayout(layers_column, 0, 1);
        original_format_label->setParent(this);
        original_format_label->hide();
    }
    ok_button = new QPushButton(tr("Ok"));
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_print::accept);
    auto* cancel_button = new QPushButton(tr("Cancel"));
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_print::reject);
    grid->addLayout(button_row({ok_button, cancel_button}), 2, 0, 1, -1);
}

QString destination_format_text(win_print* dialog)
{
    const int id = dialog->printer->pageLayout().pageSize().id();
    QString name;
    for (const paper_format& row : paper_size_table) {
        // The loop has no break, so of several rows with the same page size the last one gives the
        // name. If no row matches, the name stays empty and the offsets keep their unit.
        if (row.page_size != id) continue;
        name = row.name;
        if (!dialog->for_schematic()) {
            dialog->offset_x->set_unit(quint8(row.unit));
            dialog->offset_y->set_unit(quint8(row.unit));
        }
    }
    return win_print::tr("Destination format: ") + name;
}

void compute_fit_scale(win_print* dialog)
{
    const myGraphicsView* view = dialogs_host().current_view();
    // The scale then stays as it was, 1.0 in a new dialog.
    if (!view) return;
    const QPrinter* printer = dialog->printer;
    dialog->scale = fit_scale(view->page_width, view->page_height, printer->logicalDpiX(),
                              printer->logicalDpiY(), printer_paper_pixels(printer).size());
    dialog->fit_scale_label->setText(fit_scale_percent(dialog->scale));
}

void win_print::printer_dialog()
{
    // Cancelling either setup returns before the labels are touched. Both setups work on the
    // printer itself, so what was accepted there also holds for the next dialog of this kind.
    if (to_pdf) {
        win_pdf_print_dialog setup(printer, this, modal_dialog_flags);
        if (run_dialog(setup) != QDialog::Accepted) return;
    } else {
        QPrintDialog setup(printer, this);
        if (run_dialog(setup) != QDialog::Accepted) return;
        printer_label->setText(printer->printerName());
    }
    destination_format_label->setText(destination_format_text(this));
    // Another paper means another fit; a board keeps the scale chosen by its radio buttons.
    if (schematic) compute_fit_scale(this);
}

void win_print::change_page_orientation()
{
    // One click toggles both buttons and calls this twice. Reading the landscape button instead of
    // the signal's argument gives the same result each time.
    landscape = landscape_button->isChecked();
    orientation_picture->setPixmap(resource_picture(landscape ? "landscape.png" : "portrait.png"));
}

void win_print::change_pcb_scale()
{
    // Called for the button that goes off as well as for the one that goes on, so it looks for the
    // checked one. The value stays unchanged if none is checked.
    if (real_size_button->isChecked())
        scale = 1.0;
    else if (double_size_button->isChecked())
        scale = 2.0;
    else if (half_size_button->isChecked())
        scale = 0.5;
}

void win_print::change_colormode()
{
    if (colour_button->isChecked())
        colour_mode = 'C';
    else if (grayscale_button->isChecked())
        colour_mode = 'G';
    else if (black_button->isChecked())
        colour_mode = 'B';
}

void win_print::accept()
{
    const myGraphicsView* view = dialogs_host().current_view();
    if (!view) return;
    // The kind is tested first because the offset inputs are null for schematics. An invalid x
    // stops the test, so a single warning appears, and the dialog stays open for a correction.
    if (!schematic &&
        (offset_x->warn_if_invalid(QStringLiteral("X")) || offset_y->warn_if_invalid(QStringLiteral("Y"))))
        return;

    // The old PDF printer is deleted in this call, so the member must take the new one. This
    // happens before the file is chosen; if that is cancelled, the new printer stays in use with
    // the page settings copied from the old.
    if (to_pdf) printer = renewed_pdf_printer();
    // Makes the printer's origin the corner of the sheet and not of its printable area, so that
    // the placement can count on the whole paper.
    printer->setFullPage(true);
    page_placement place;
    bool landscape_page = false;
    if (!schematic) {
        place.kind = PAGE_BOARD;
        landscape_page = landscape;
        place.offset = QPoint(offset_x->value, offset_y->value);
        place.mirror_x = mirror_x->isChecked();
    } else if (dialogs_host().file_kind() == FILE_PROJECT) {
        place.kind = PAGE_PROJECT_SCHEMATIC;
        // A project sheet follows its own shape, not a user choice: 400 by 300 prints as
        // landscape, 300 by 400 as portrait, and a square sheet counts as landscape. A symbol
        // keeps the portrait default.
        landscape_page = view->page_width >= view->page_height;
    } else {
        place.kind = PAGE_SYMBOL;
    }
    // For schematics this is the fit scale from compute_fit_scale, for boards the chosen 1.0, 2.0
    // or 0.5.
    place.scale = scale;
    printer->setPageOrientation(landscape_page ? QPageLayout::Landscape : QPageLayout::Portrait);

    if (to_pdf) {
        const QString path = save_pdf_dialog(this, QString());
        // An empty path means that no file was chosen; the dialog stays open and nothing is
        // printed.
        if (path.isEmpty()) return;
        printer->setOutputFileName(path);
        printer->setResolution(pdf_resolution);
    } else {
        printer->setResolution(paper_resolution);
    }

    // Measured only now, because orientation and resolution both change the paper's size in
    // pixels. At 300 dots per inch, a sheet 10 inches wide measures 3000 pixels, at 1200 it
    // measures 12000.
    const QRect paper = printer_paper_pixels(printer);
    page_matrix = page_transform(place, printer->logicalDpiX(), printer->logicalDpiY(), paper,
                                 rect_centre(drawing_extent(dialogs_host().current_scene(), move_offset)));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // The printer has no mode for all colours as black, so 'G' and 'B' both use GrayScale;
    // print_page gets the letter itself to tell them apart.
    printer->setColorMode(colour_mode == 'C' ? QPrinter::Color : QPrinter::GrayScale);

    const print_result result = print_page(printer, dialogs_host().current_scene(), page_matrix, colour_mode,
                                           !to_pdf, view_paint_state(dialogs_host().current_view()));
    // Only a printed page closes the dialog. After a failure it stays open with its settings, and
    // the next Ok on a PDF starts with a fresh printer.
    switch (result.outcome) {
    case PRINTED:
        QDialog::accept();
        return;
    case PRINTER_NOT_OPENED:
        message_warning(this, tr("Error"), tr("Print error."));
        return;
    case FILE_NOT_WRITTEN:
        message_warning(this, QStringLiteral("Ostrel"),
                        cannot_write_text(result.path, result.reason, WRITE_MESSAGE_NO_PERIOD));
        return;
    }
}

win_pdf_print_dialog::win_pdf_print_dialog(QPrinter* p, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), printer(p)
{
    setWindowTitle(tr("PDF Page Setup"));
    setModal(true);

    // A paper that no row names shows no format, with its size to type.
    const int id = printer->pageLayout().pageSize().id();
    // The last matching row wins here too, so the row shown agrees with the name in
    // destination_format_text. Without a match it stays -1.
    int row = -1;
    for (int i = 0; i < paper_format_count; ++i)
        if (paper_size_table[i].page_size == id) row = i;
    // The full sheet including margins, turned by the current orientation. The size input counts
    // in 1e-5 inch, so 210 mm becomes 210 * 100000 / 25.4 = 826771 after the fraction is cut off.
    const QRectF page = printer->pageLayout().fullRect(QPageLayout::Millimeter);
    page_size = new layout_size(row, qint32(page.width() * 100000 / 25.4),
                                qint32(page.height() * 100000 / 25.4), true);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addLayout(page_size, 0, 0);
    ok_button = new QPushButton(tr("Ok"));
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_pdf_print_dialog::accept);
    grid->addLayout(button_row({ok_button}), 1, 0);
}

void win_pdf_print_dialog::accept()
{
    // Row, width and height are read once and decide separate things: the row picks a named size
    // or a typed one, while the typed width and height also decide the orientation in both cases.
    const int row = page_size->paper_index;
    const qint32 width = page_size->width_input->value;
    const qint32 height = page_size->height_input->value;
    if (row >= 0 && row <= last_fixed_row) {
        printer->setPageSize(QPageSize(QPageSize::PageSizeId(paper_size_table[row].page_size)));
    } else {
        // A Custom row, or a paper no row names: the page gets the size typed, in the
        // unit it was typed in (the program's millimetre is 3937 units).
        const bool inch = is_paper_row(row) ? paper_size_table[row].unit == 1 : false;
        const double per_unit = inch ? 100000.0 : 3937.0;
        // QPageSize describes the upright sheet, so the shorter side goes first and the
        // orientation is set separately below. A typed 300 by 200 mm is 1181100 by 787400 units,
        // which gives a 200 by 300 page in landscape.
        const QSizeF portrait(std::min(width, height) / per_unit, std::max(width, height) / per_unit);
        // ExactMatch keeps the typed size; a looser match could replace it with a standard paper
        // of nearly the same size.
        const QPageSize custom(portrait, inch ? QPageSize::Inch : QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch);
        // A size that makes no valid page, such as a zero width, leaves the printer's paper as it
        // was; the orientation is still set and the dialog still closes.
        if (custom.isValid()) printer->setPageSize(custom);
    }
    // Equal sides count as landscape, the same rule as for project sheets in win_print::accept,
    // which sets the orientation again before it prints.
    printer->setPageOrientation(width >= height ? QPageLayout::Landscape : QPageLayout::Portrait);
    QDialog::accept();
}
