/*
 * Keeps a text height and two style switches in step with the widgets that show them. The setters
 * write the field and then its widget; what the user picks comes back through the slots, which
 * write only the field.
 */
#include "dialogs/layout_font.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace {

// The heights offered; entry i is the height i + smallest_height.
constexpr int smallest_height = 2;
// Must not pass 127, the most the qint8 height can hold.
constexpr int largest_height = 100;

// Height 2 gives entry 0 and 100 gives 98; 1 or 101 gives -1, which leaves the combo box without a
// selection.
int entry_of(int height)
{
    return height >= smallest_height && height <= largest_height ? height - smallest_height : -1;
}

QToolButton* style_button(const char* icon, bool checked)
{
    auto* button = new QToolButton;
    button->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(icon)));
    button->setCheckable(true);
    button->setChecked(checked);
    button->setAutoRaise(true);
    return button;
}

} // namespace

layout_font::layout_font(qint8 h, bool b, bool i)
{
    height = h;
    bold = b;
    italic = i;
    setContentsMargins(0, 0, 0, 0);

    caption = widgets.keep(new QLabel(tr("Size")));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    height_combo = widgets.keep(new QComboBox);
    for (int n = smallest_height; n <= largest_height; ++n) height_combo->addItem(QString::number(n));
    // Selected before the connection below, so the starting height does not call height_changed.
    height_combo->setCurrentIndex(entry_of(height));
    connect(height_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &layout_font::height_changed);

    bold_button = widgets.keep(style_button("textbold.png", bold));
    // Unlike toggled, clicked is not sent by setChecked, so set_bold does not come back through
    // bold_changed.
    connect(bold_button, &QToolButton::clicked, this, &layout_font::bold_changed);
    italic_button = widgets.keep(style_button("textitalic.png", italic));
    connect(italic_button, &QToolButton::clicked, this, &layout_font::italic_changed);

    addWidget(caption);
    addWidget(height_combo);
    addWidget(bold_button);
    addWidget(italic_button);
    addStretch();
}

layout_font::~layout_font() = default;

void layout_font::set_height(qint8 h)
{
    height = h;
    // A changed entry calls height_changed at once: 12 selects entry 10, which gives 12 again,
    // while -1 leaves the field as just set.
    height_combo->setCurrentIndex(entry_of(h));
}

void layout_font::set_bold(bool b)
{
    bold = b;
    bold_button->setChecked(b);
}

void layout_font::set_italic(bool i)
{
    italic = i;
    italic_button->setChecked(i);
}

void layout_font::height_changed(int index)
{
    // No entry (a height outside the list was set): the height stays as given.
    if (index >= 0) height = qint8(index + smallest_height);
}

void layout_font::bold_changed(bool checked)
{
    bold = checked;
}

void layout_font::italic_changed(bool checked)
{
    italic = checked;
}
