/*
 * Moves formatting both ways between the controls of the style window and the current Info editor.
 * The user's choices arrive through textActivated and clicked, which setting a control from code
 * does not emit, so the two slots that follow the cursor can update the controls without changing
 * the text in turn. Character changes meet in style_merge_char_format, paragraph ones in
 * set_alignment. The change slots ask dialogs_host() for the editor at each call, while the
 * signals that keep the controls current are connected only to the editor found by the
 * constructor.
 */
#include "dialogs/win_style.h"

#include "dialogs/dialog_host.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QIcon>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

QWidget* style_window = nullptr;

namespace {

// Weights of the bold button: what it sets, and above which a font shows it down
// (so that demi-bold counts as bold).
constexpr int weight_bold = 75;
constexpr int weight_normal = 50;
// The comparison is strict: a weight of 57 leaves the button up, 63 or 75 shows it down.
constexpr int weight_shown_bold_above = 57;

QToolButton* tool_button(QWidget* owner, const char* icon)
{
    auto* button = new QToolButton(owner);
    button->setIcon(QIcon(QLatin1String(icon)));
    // Being checkable, a button has already switched when clicked arrives, so the change slots
    // read the wanted state from isChecked().
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

} // namespace

win_style::win_style(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setModal(false);
    setWindowTitle(tr("Style"));

    family_box = new QFontComboBox(this);
    size_box = new QComboBox(this);
    size_box->setEditable(false);
    // The entries are plain whole numbers such as "12"; currentCharFormatChanged must build the
    // same text to find them again.
    for (int size : QFontDatabase::standardSizes()) size_box->addItem(QString::number(size));
    bold_button = tool_button(this, ":/Resources/textbold.png");
    italic_button = tool_button(this, ":/Resources/textitalic.png");
    underline_button = tool_button(this, ":/Resources/textunder.png");
    left_button = tool_button(this, ":/Resources/textleft.png");
    center_button = tool_button(this, ":/Resources/textcenter.png");
    right_button = tool_button(this, ":/Resources/textright.png");
    justify_button = tool_button(this, ":/Resources/textjustify.png");

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* const row[] = {family_box,  size_box,      bold_button,  italic_button, underline_button,
                            left_button, center_button, right_button, justify_button};
    int column = 0;
    for (QWidget* w : row) grid->addWidget(w, 0, column++);

    // Without an editor the window still opens, but its controls show no format and follow no
    // cursor.
    QTextEdit* editor = dialogs_host().current_info_editor();
    if (editor)
        connect(editor, &QTextEdit::currentCharFormatChanged, this, &win_style::currentCharFormatChanged);
    connect(family_box, &QComboBox::textActivated, this, &win_style::change_family);
    connect(size_box, &QComboBox::textActivated, this, &win_style::change_size);
    connect(bold_button, &QToolButton::clicked, this, &win_style::change_bold);
    connect(italic_button, &QToolButton::clicked, this, &win_style::change_italic);
    connect(underline_button, &QToolButton::clicked, this, &win_style::change_underline);
    connect(left_button, &QToolButton::clicked, this, &win_style::change_left);
    connect(center_button, &QToolButton::clicked, this, &win_style::change_center);
    connect(right_button, &QToolButton::clicked, this, &win_style::change_right);
    connect(justify_button, &QToolButton::clicked, this, &win_style::change_justify);
    if (editor) {
        connect(editor, &QTextEdit::cursorPositionChanged, this, &win_style::cursorPositionChanged);
        // The signals report later changes only, so the state at the cursor is loaded once by
        // hand.
        currentCharFormatChanged(editor->currentCharFormat());
        cursorPositionChanged();
    }
}

win_style::~win_style()
{
    // Only the window registered here clears the pointer; if another one has taken its place, that
    // entry stays.
    if (style_window == this) style_window = nullptr;
}

void style_merge_char_format(const QTextCharFormat& format)
{
    QTextEdit* editor = dialogs_host().current_info_editor();
    if (!editor) return;
    QTextCursor cursor = editor->textCursor();
    // textCursor() returns a copy, so selecting the word here does not show as a selection in the
    // editor. With no word at the cursor nothing is selected, and only the typing format below
    // changes.
    if (!cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    editor->mergeCurrentCharFormat(format);
}

void win_style::change_family(const QString& f)
{
    QTextCharFormat format;
    format.setFontFamily(f);
    style_merge_char_format(format);
}

void win_style::change_size(const QString& p)
{
    // Text that is no number converts to 0 and is dropped by the check below.
    const qreal size = p.toDouble();
    // The box holds only the standard sizes; a size of 0 would make the font invalid.
    if (size <= 0) return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    style_merge_char_format(format);
}

void win_style::change_bold()
{
    QTextCharFormat format;
    format.setFontWeight(bold_button->isChecked() ? weight_bold : weight_normal);
    style_merge_char_format(format);
}

void win_style::change_italic()
{
    QTextCharFormat format;
    format.setFontItalic(italic_button->isChecked());
    style_merge_char_format(format);
}

void win_style::change_underline()
{
    QTextCharFormat format;
    format.setUnderlineStyle(underline_button->isChecked() ? QTextCharFormat::SingleUnderline
                                                           : QTextCharFormat::NoUnderline);
    style_merge_char_format(format);
}

void win_style::change_left()
{
    set_alignment(Qt::AlignLeft);
}
void win_style::change_center()
{
    // Only the horizontal flag matters to the buttons: show_alignment tests AlignHCenter and
    // ignores the vertical one.
    set_alignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
void win_style::change_right()
{
    set_alignment(Qt::AlignRight);
}
void win_style::change_justify()
{
    set_alignment(Qt::AlignJustify);
}

void win_style::set_alignment(Qt::Alignment alignment)
{
    if (QTextEdit* editor = dialogs_host().current_info_editor()) editor->setAlignment(alignment);
    // The four buttons are independent toggles, and this call makes them exclusive. A click on the
    // left button while it is down first releases it; the call presses it again and releases the
    // others.
    show_alignment(alignment);
}

void win_style::show_alignment(Qt::Alignment alignment)
{
    left_button->setChecked(alignment & Qt::AlignLeft);
    center_button->setChecked(alignment & Qt::AlignHCenter);
    right_button->setChecked(alignment & Qt::AlignRight);
    justify_button->setChecked(alignment & Qt::AlignJustify);
}

void win_style::currentCharFormatChanged(const QTextCharFormat& format)
{
    const QFont font = format.font();
    // QFontInfo names the family really used for drawing, which can differ from the one the format
    // asks for. A family that is not in the list gives -1, which selects nothing.
    family_box->setCurrentIndex(family_box->findText(QFontInfo(font).family()));
    // The list holds whole sizes: a fractional one (10.5, as a file may hold) selects
    // its rounded whole size, and a size that is no standard one (13) selects nothing.
    size_box->setCurrentIndex(size_box->findText(QString::number(qRound(font.pointSizeF()))));
    bold_button->setChecked(font.weight() > weight_shown_bold_above);
    // Oblique text counts as italic too.
    italic_button->setChecked(font.style() != QFont::StyleNormal);
    underline_button->setChecked(font.underline());
}

void win_style::cursorPositionChanged()
{
    const QTextEdit* editor = dialogs_host().current_info_editor();
    if (!editor) return;
    const Qt::Alignment alignment = editor->alignment();
    // The first of the four that is present wins; with none the buttons stay.
    const Qt::AlignmentFlag tested[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    for (Qt::AlignmentFlag flag : tested)
        if (alignment & flag) {
            // Passing the single flag rather than the whole alignment makes sure that one button
            // at most is down.
            show_alignment(flag);
            return;
        }
}
