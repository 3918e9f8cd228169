/*
 * Paints a set of special characters as a grid and puts the double-clicked one into the target
 * line edit. Painting and mouse handling share one index, row times columns plus column, which
 * character_at turns into a character. set_character_set keeps the set's letter and count in step,
 * and the widget's size, hit test and painting depend on that count.
 */
#include "dialogs/character_widget.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// The characters of each set, in grid order.
struct character_set_row
{
    char letter;
    int count;
    // Sized for the longest set; slots past count stay zero.
    char16_t characters[4];
};
const character_set_row character_sets[] = {
    {'E', 2, {0x03A9, 0x03BC}},                 // capital omega (ohm), small mu (micro)
    {'A', 4, {0x00A9, 0x00AE, 0x00B2, 0x00B3}}, // circled C, circled R, superscripts two and three
};

const character_set_row* set_of(char letter)
{
    for (const character_set_row& row : character_sets)
        if (row.letter == letter) return &row;
    return nullptr;
}

} // namespace

CharacterWidget::CharacterWidget(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void CharacterWidget::set_character_set(char set)
{
    const character_set_row* row = set_of(set);
    if (!row) return;
    character_set = row->letter;
    character_count = row->count;
    // Takes the size from sizeHint, so the new count must be stored first.
    adjustSize();
    update();
}

int CharacterWidget::cell_index(const QPoint& p) const
{
    // Integer division rounds toward zero: a point just left of or above the grid
    // would otherwise count as the first column or row.
    if (p.x() < 0 || p.y() < 0) return -1;
    // Point (30, 10) gives 1 + 0 * 10 = 1, the second character. A point right of the tenth column
    // runs on into the next row's indices (x = 245 gives 10), past the end of both sets.
    const int index = p.x() / square_size + (p.y() / square_size) * columns;
    return index < character_count ? index : -1;
}

QChar CharacterWidget::character_at(int index) const
{
    const character_set_row* row = set_of(character_set);
    if (!row || index < 0 || index >= row->count) return QChar();
    return QChar(row->characters[index]);
}

QString CharacterWidget::tool_tip_text(int index) const
{
    const QChar c = character_at(index);
    // The code is unpadded lower-case hexadecimal: U+03A9 reads 0x3a9.
    return QStringLiteral("<p>Character: <span style=\"font-size: 24pt; font-family: %1\">")
               .arg(display_font.family()) +
           QString(c) + QStringLiteral("</span><p>Unicode: 0x") + QString::number(c.unicode(), 16);
}

QSize CharacterWidget::sizeHint() const
{
    // Either set fits one row: 2 / 10 + 1 = 1, giving 240 x 24 pixels.
    return QSize(columns * square_size, (character_count / columns + 1) * square_size);
}

void CharacterWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QBrush(Qt::white));
    painter.setFont(display_font);

    const QRect exposed = event->rect();
    // Only the cells the exposed rectangle touches are drawn; its bottom and right are inclusive,
    // so 239 gives column 9.
    const int first_row = exposed.top() / square_size;
    const int last_row = exposed.bottom() / square_size;
    const int first_column = exposed.left() / square_size;
    const int last_column = exposed.right() / square_size;

    painter.setPen(QPen(Qt::gray));
    // A one-pixel outline covers one pixel more than the size given, so 23 fills the 24-pixel
    // cell.
    for (int row = first_row; row <= last_row; ++row)
        for (int column = first_column; column <= last_column; ++column)
            painter.drawRect(column * square_size, row * square_size, square_size - 1, square_size - 1);

    const QFontMetrics metrics(display_font);
    painter.setPen(QPen(Qt::black));
    for (int row = first_row; row <= last_row; ++row)
        for (int column = first_column; column <= last_column; ++column) {
            const int index = row * columns + column;
            if (index < 0 || index >= character_count) continue;
            const QString c(character_at(index));
            // Keeps a wide or tall character from spilling into neighbouring cells.
            painter.setClipRect(column * square_size, row * square_size, square_size, square_size);
            painter.drawText(column * square_size + square_size / 2 - metrics.horizontalAdvance(c) / 2,
                             row * square_size + 4 + metrics.ascent(), c);
        }
}

void CharacterWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int index = cell_index(mapFromGlobal(event->globalPos()));
    // An empty text hides the tip when the mouse leaves the characters.
    if (index >= 0)
        QToolTip::showText(event->globalPos(), tool_tip_text(index), this);
    else
        QToolTip::showText(QPoint(), QString());
}

void CharacterWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int index = cell_index(event->pos());
    // insert replaces the selection, as typing would.
    if (index >= 0 && target) target->insert(QString(character_at(index)));
}
