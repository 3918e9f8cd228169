/*
 * Offers the component names of the schematics and of the board in two sorted combo boxes and
 * brings the chosen component into view. The constructor gathers the names once; the combos hold
 * nothing but text, so find_in searches the views again for the name when a button is pressed. The
 * free functions trailing_number_start, natural_less and insert_natural_order keep the names in an
 * order where numbers count by value. The dialog has no result to hand back, so it closes through
 * reject after a find as well as on "Cancel".
 */
#include "dialogs/win_find_comp.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "editor/view.h"
#include "model/component.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolButton>

namespace {

QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

bool counts_as_digit(QChar c)
{
    // Above 0x7F isNumber also takes the digits of other scripts, fractions and Roman numerals, so
    // a run can hold characters without a digit value; digits_from deals with those.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.unicode() > 0x7F && c.isNumber());
}

// The digits from the index on, without leading zeros; a number character without a
// digit value (a fraction, a Roman numeral) counts as 0.
QString digits_from(const QString& text, int start)
{
    QString digits;
    for (int i = start; i < text.size(); ++i) {
        const int value = text.at(i).digitValue();
        digits.append(QChar('0' + (value < 0 ? 0 : value)));
    }
    int zeros = 0;
    while (zeros < digits.size() && digits.at(zeros) == QLatin1Char('0')) ++zeros;
    // A number made of zeros alone becomes an empty text, so "R0" and "R00" rank as equal.
    return digits.mid(zeros);
}

} // namespace

// Walks back from the end over the number characters. "R12" gives 1, "12" gives 0, and a name
// without a trailing number gives its length.
int trailing_number_start(const QString& text)
{
    int i = text.size();
    while (i > 0 && counts_as_digit(text.at(i - 1))) --i;
    return i;
}

bool natural_less(const QString& a, const QString& b)
{
    const int p = trailing_number_start(a);
    const int q = trailing_number_start(b);
    // Numbers are compared only when the text before them is the same; otherwise the plain
    // comparison at the end decides.
    if (p == q && QStringRef(&a, 0, p) == QStringRef(&b, 0, p)) {
        // By value without a bounded integer: the longer run of significant digits is
        // the larger number, runs of one length compare digit by digit.
        const QString x = digits_from(a, p);
        const QString y = digits_from(b, q);
        // "R2" and "R10" give "2" and "10": one digit against two, so R2 comes first. A plain text
        // comparison would put R10 first.
        if (x.size() != y.size()) return x.size() < y.size();
        return x < y;
    }
    return a < b;
}

void insert_natural_order(QComboBox* combo, const QString& text)
{
    // Stops at the first entry that is larger, so the combo must already be in this order. "R3"
    // goes into R1, R2, R10 at index 2. An equal name is not larger, so a duplicate is kept and
    // lands behind the one already there.
    for (int i = 0; i < combo->count(); ++i)
        if (natural_less(text, combo->itemText(i))) {
            combo->insertItem(i, text);
            return;
        }
    combo->addItem(text);
}

win_find_comp::win_find_comp(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Find Component"));
    setModal(true);
    QGridLayout* layout = grid_of(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* group = new QGroupBox(tr("Find into"), this);
    QGridLayout* grid = grid_of(group);
    grid->setColumnMinimumWidth(2, 100);
    // The table holds the addresses of the fields, because the widgets are only made in the loop,
    // which fills the fields through them. Rows 0 and 2 are used; row 1 takes the spacer added
    // after the loop.
    const struct
    {
        const char* picture;
        const char* label;
        QComboBox** combo;
        QToolButton** button;
        void (win_find_comp::*find)();
        int row;
    } rows[] = {{":/Resources/schematic.png", QT_TR_NOOP("Schematic documents:"), &schematic_combo,
                 &schematic_button, &win_find_comp::find_sch_comp, 0},
                {":/Resources/board.png", QT_TR_NOOP("Board document:"), &board_combo, &board_button,
                 &win_find_comp::find_pcb_comp, 2}};
    for (const auto& r : rows) {
        auto* picture = new QLabel(group);
        picture->setPixmap(QPixmap(QString::fromLatin1(r.picture)));
        grid->addWidget(picture, r.row, 0);
        grid->addWidget(new QLabel(tr(r.label), group), r.row, 1);
        *r.combo = new QComboBox(group);
        (*r.combo)->setEditable(false);
        grid->addWidget(*r.combo, r.row, 2);
        *r.button = new QToolButton(group);
        (*r.button)->setIcon(QIcon(QStringLiteral(":/Resources/find.png")));
        (*r.button)->setAutoRaise(true);
        (*r.button)->setCheckable(false);
        connect(*r.button, &QToolButton::clicked, this, r.find);
        grid->addWidget(*r.button, r.row, 3);
    }
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), 1, 0);
    layout->addWidget(group, 0, 0);

    // The sheets share one combo, so a name used on two sheets is listed twice.
    for (const myGraphicsView* sheet : dialogs_host().schematic_views())
        for (const myComponent* c : sheet->components) insert_natural_order(schematic_combo, c->name);
    if (dialogs_host().board_view())
        for (const myComponent* c : dialogs_host().board_view()->components)
            insert_natural_order(board_combo, c->name);
    // The first name inserted becomes current and stays so when others go in ahead of it, so the
    // top entry is chosen here; -1 leaves an empty combo without a selection.
    schematic_combo->setCurrentIndex(schematic_combo->count() ? 0 : -1);
    board_combo->setCurrentIndex(board_combo->count() ? 0 : -1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    cancel_button = new QPushButton(tr("Cancel"), this);
    cancel_button->setAutoDefault(true);
    connect(cancel_button, &QPushButton::clicked, this, &win_find_comp::reject);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 1, 0);
}

win_find_comp::~win_find_comp() = default;

void win_find_comp::find_sch_comp()
{
    find_in(schematic_combo, true);
}

void win_find_comp::find_pcb_comp()
{
    find_in(board_combo, false);
}

void win_find_comp::reject()
{
    QDialog::reject();
}

void win_find_comp::find_in(const QComboBox* combo, bool schematic)
{
    // An empty combo has no name to look for, and the dialog stays open.
    if (combo->count() == 0) return;
    const QString ident = combo->currentText();
    QTabWidget* tabs = dialogs_host().document_tabs();
    const QList<myGraphicsView*> views = dialogs_host().graphic_views();
    for (myGraphicsView* view : views) {
        // The cast turns the view's flag into a plain true or false before it is compared with the
        // wanted kind.
        if (bool(view->is_schematic) != schematic) continue;
        const QList<myComponent*> components = view->components;
        for (const myComponent* c : components) {
            if (c->name != ident) continue;
            // The tab of the document, wherever Info documents put it among the tabs.
            if (tabs) tabs->setCurrentWidget(view);
            const QRect r = c->bounding_rect();
            // QRect's right() is left + width - 1, hence the + 1. Half the size is added on every
            // side, so the view shows twice the component's width and height: edges 100 and 199
            // give a half of 50 and a range of 50 to 249.
            const int half_width = (r.right() - r.left() + 1) / 2;
            const int half_height = (r.bottom() - r.top() + 1) / 2;
            view->view_fit_rect(r.left() - half_width, r.top() - half_height, r.right() + half_width,
                                r.bottom() + half_height);
            QDialog::reject();
        }
    }
}
