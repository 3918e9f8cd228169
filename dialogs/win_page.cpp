/*
 * Builds a modal page dialog from the view that is current at construction and turns its widgets
 * back into a page_result. The constructor copies the page size and title texts into the widgets,
 * so edits stay there until accept. accept then asks is_changed, which compares page_values with
 * the view, and pushes an undo command only if they differ; Cancel goes to reject and pushes
 * nothing. Without a view the dialog still opens, with empty texts, and Ok merely closes it.
 */
#include "dialogs/win_page.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/win_unicode_input.h"
#include "editor/view.h"
#include "model/object_data.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Constructing the grid with its owner installs it as that widget's layout, so the owner must not
// have one yet.
QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

} // namespace

win_page::win_page(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), view(dialogs_host().current_view())
{
    setWindowTitle(tr("Page Format and Labelling"));
    setModal(true);
    QGridLayout* layout = grid_of(this);
    // Ties the dialog to its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const qint32 page_width = view ? view->page_width : 0;
    const qint32 page_height = view ? view->page_height : 0;
    size_input = new layout_size(view ? view->view_page_format_index() : 30, page_width, page_height, true);
    layout->addLayout(size_input, 0, 0);

    auto* labelling = new QGroupBox(tr("Labelling"), this);
    QGridLayout* grid = grid_of(labelling);
    // The row order must match the view's title_texts: index 0 is the organization, 1 the title, 2
    // the document number, 3 the revision. The addresses let the loop fill in the member pointers.
    const struct
    {
        const char* label;
        QLineEdit** edit;
        QToolButton** button;
        void (win_page::*pressed)();
    } rows[] = {
        {QT_TR_NOOP("Organization"), &organization_edit, &organization_button,
         &win_page::unicode_input_organization_pressed},
        {QT_TR_NOOP("Title"), &title_edit, &title_button, &win_page::unicode_input_title_pressed},
        {QT_TR_NOOP("Document Number"), &doc_num_edit, &doc_num_button, &win_page::unicode_input_doc_num_pressed},
        {QT_TR_NOOP("Revision"), &rev_edit, &rev_button, &win_page::unicode_input_rev_pressed},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(tr(r.label), labelling);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
        const object_data* text = view ? view->title_texts[row] : nullptr;
        *r.edit = new QLineEdit(text ? text->text : QString(), labelling);
        grid->addWidget(*r.edit, row, 1);
        *r.button = new QToolButton(labelling);
        (*r.button)->setIcon(QIcon(QStringLiteral(":/Resources/keyboard.png")));
        (*r.button)->setAutoRaise(true);
        (*r.button)->setCheckable(false);
        connect(*r.button, &QToolButton::clicked, this, r.pressed);
        grid->addWidget(*r.button, row, 2);
        ++row;
    }
    // After the loop row is 4, an empty row that takes the spare height and keeps the four edits
    // together at the top.
    grid->setRowStretch(row, 1);
    layout->addWidget(labelling, 0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    connect(ok_button, &QPushButton::clicked, this, &win_page::accept);
    buttons->addWidget(ok_button);
    cancel_button = new QPushButton(tr("Cancel"), this);
    // Keeps Cancel from becoming the default button when it gets the focus, so Enter still means
    // Ok.
    cancel_button->setAutoDefault(false);
    connect(cancel_button, &QPushButton::clicked, this, &win_page::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 1, 0, 1, 2);
}

win_page::~win_page() = default;

page_result win_page::page_values() const
{
    page_result r;
    r.page_width = size_input->width_input->value;
    r.page_height = size_input->height_input->value;
    r.organization = organization_edit->text();
    r.title = title_edit->text();
    r.document_number = doc_num_edit->text();
    r.revision = rev_edit->text();
    return r;
}

bool win_page::is_changed() const
{
    // Testing view first also protects accept, which dereferences it only after this returned
    // true.
    return view && page_values().differs_from(view);
}

void win_page::accept()
{
    if (is_changed()) {
        // Pushing runs the command's redo at once; painting is held back until the whole change is
        // applied.
        view->setUpdatesEnabled(false);
        // Made while this sheet is the current document: the command keeps it.
        view->undo_stack.push(new change_page_and_labelling(page_values()));
        view->setUpdatesEnabled(true);
    }
    QDialog::accept();
}

void win_page::unicode_input_organization_pressed()
{
    open_unicode_input(this, organization_edit);
}

void win_page::unicode_input_title_pressed()
{
    open_unicode_input(this, title_edit);
}

void win_page::unicode_input_doc_num_pressed()
{
    open_unicode_input(this, doc_num_edit);
}

void win_page::unicode_input_rev_pressed()
{
    open_unicode_input(this, rev_edit);
}
