/*
 * Edits the XML text of a project, symbol or footprint file in a modal window and colours it.
 * Opening goes through open_kind, saving through file_save, file_save_as or maybe_save, and they
 * all end in mark_saved, which resets the modified state, the undo history and the cursor. The
 * title needs its "[*]" before the window can show as modified, so set_file_title comes before
 * mark_saved. While a file loads, the highlighter leaves the lines plain; the event filter then
 * has them coloured when they are about to be painted.
 */
#include "dialogs/win_xml_editor.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "dialogs/win_find_text.h"
#include "dialogs/write_messages.h"
#include "files/xml_reader.h"
#include "model/document_data.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// Element names of the design files, coloured wherever they stand as whole words.
// clang-format off
const char* const keywords[] = {
    "power", "document", "value", "ident", "ellipse", "rectangle", "text", "polygon", "polyline",
    "wire", "via", "pad", "port", "pin", "partpin", "node", "footprint", "symbol", "object",
    "ostrelpcbsymbol", "ostrelschsymbol", "ostrelproject",
};
// clang-format on

// A quoted value of letters, digits, blanks, full stops, commas and hyphens; the hyphen
// stands last in the class, where it is a character and not a range.
const char* const quotation_pattern = "\"[a-zA-Z0-9 .,-]*\"";

// One line of a menu. The pointer to member lets the constant tables name the action of a window
// that does not exist yet; the constructor fills it in.
struct menu_entry
{
    QAction* win_xml_editor::*action; // null: a separator
    const char* text;
    const char* icon; // null: none
    bool enabled;
};

// Only marks the text for the translation tools, under the context that tr() uses in the
// constructor; the translation itself happens there.
#define TR(text) QT_TRANSLATE_NOOP("win_xml_editor", text)

// Save follows the modified state of the document; Save As is switched on by the first file that
// loads.
const menu_entry file_entries[] = {
    {&win_xml_editor::action_open_project, TR("Open Project"), ":/Resources/folder_page_white.png", true},
    {&win_xml_editor::action_open_symbol, TR("Open Schematic Symbol"), nullptr, true},
    {&win_xml_editor::action_open_footprint, TR("Open PCB Footprint"), nullptr, true},
    {nullptr, nullptr, nullptr, false},
    {&win_xml_editor::action_save, TR("Save"), ":/Resources/disk.png", false},
    {&win_xml_editor::action_save_as, TR("Save &As..."), nullptr, false},
    {nullptr, nullptr, nullptr, false},
    {&win_xml_editor::action_exit, TR("Exit"), nullptr, true},
};

// Undo, Redo, Cut and Copy follow signals of the text. Paste and Find start enabled, but
// menu_edit_open sets them each time before the menu shows.
const menu_entry edit_entries[] = {
    {&win_xml_editor::action_undo, TR("Undo"), ":/Resources/arrow_undo.png", false},
    {&win_xml_editor::action_redo, TR("Redo"), ":/Resources/arrow_redo.png", false},
    {nullptr, nullptr, nullptr, false},
    {&win_xml_editor::action_cut, TR("Cut"), ":/Resources/cut.png", false},
    {&win_xml_editor::action_copy, TR("Copy"), ":/Resources/page_copy.png", false},
    {&win_xml_editor::action_paste, TR("Paste"), ":/Resources/page_paste.png", true},
    {nullptr, nullptr, nullptr, false},
    {&win_xml_editor::action_find, TR("Find"), ":/Resources/find.png", true},
};

} // namespace

// --- Highlighter ---

Highlighter::Highlighter(QTextDocument* parent) : QSyntaxHighlighter(parent)
{
    keyword_format.setForeground(QColor(0, 0, 128));
    keyword_format.setFontWeight(75);
    // One rule for all the words: every match is a whole word, so it colours exactly
    // what one rule per word would, in a single pass over the line.
    QStringList words;
    // The words are plain letters, so they go into the pattern without escaping.
    for (const char* word : keywords) words << QLatin1String(word);
    rules.append({QRegularExpression(QStringLiteral("\\b(?:%1)\\b").arg(words.join(QLatin1Char('|')))),
                  keyword_format});
    quotation_format.setForeground(QColor(0, 128, 0));
    // The order of the rules matters, because a later one overwrites an earlier one: a keyword
    // inside quotes takes the colour of the quotation.
    rules.append({QRegularExpression(QLatin1String(quotation_pattern)), quotation_format});
}

// Gives each character the index of the last rule that matches it, or -1. For the line pin
// name="pad" the keyword rule first takes characters 0 to 2 and 10 to 12, then the quotation rule
// takes 9 to 13. What remains is rule 0 on 0 to 2 and rule 1 on 9 to 13.
void Highlighter::rule_per_character(const QString& text, QVector<qint8>* rule_at) const
{
    // fill() also resizes the vector to the line, so one buffer serves line after line.
    rule_at->fill(-1, text.size());
    for (int r = 0; r < rules.size(); ++r) {
        QRegularExpressionMatchIterator matches = rules.at(r).pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // The index is stored in 8 signed bits, which limits the list to 128 rules.
            std::fill(rule_at->begin() + match.capturedStart(), rule_at->begin() + match.capturedEnd(),
                      qint8(r));
        }
    }
}

// Runs of characters that take the same rule's format: (start, length, rule).
template <typename Run> void for_each_run(const QVector<qint8>& rule_at, Run run)
{
    for (int i = 0; i < rule_at.size();) {
        const qint8 rule = rule_at.at(i);
        int end = i + 1;
        while (end < rule_at.size() && rule_at.at(end) == rule) ++end;
        // Characters without a rule form runs as well, but these are not reported. The line pin
        // name="pad" gives the two runs (0, 3, 0) and (9, 5, 1).
        if (rule >= 0) run(i, end - i, rule);
        i = end;
    }
}

void Highlighter::highlightBlock(const QString& text)
{
    // Leaving without a format is what marks the line for colour_shown_lines, which looks for
    // lines that have none.
    if (colour_when_shown) return;
    rule_per_character(text, &rule_at_);
    for_each_run(rule_at_, [this](int start, int length, qint8 rule) {
        setFormat(start, length, rules.at(rule).format);
    });
}

// Colours the lines between the top and the bottom of the viewport that have no formats yet, so
// the work depends on the height of the window and not on the length of the file.
void Highlighter::colour_shown_lines(const QTextEdit* edit)
{
    // Points inside the document's margins: in the margin itself the hit test does not
    // find the line.
    const int inside = int(edit->document()->documentMargin()) + 1;
    const QTextBlock first = edit->cursorForPosition(QPoint(inside, inside)).block();
    const QTextBlock last = edit->cursorForPosition(QPoint(inside, edit->viewport()->height() - 1)).block();
    // Without this the loop below would never meet last and would run to the end of the document.
    if (last.blockNumber() < first.blockNumber()) return;
    int dirty_from = -1, dirty_to = -1;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // A line without colours is tried again each time: cheap, and nothing changes
        // for a line that has nothing to colour.
        QTextLayout* layout = b.layout();
        // The length of a block includes its separator, so an empty line has length 1 and is
        // skipped.
        if (b.length() > 1 && layout->formats().isEmpty()) {
            rule_per_character(b.text(), &rule_at_);
            QVector<QTextLayout::FormatRange> ranges;
            for_each_run(rule_at_, [&](int start, int length, qint8 rule) {
                ranges.append({start, length, rules.at(rule).format});
            });
            if (!ranges.isEmpty()) {
                // What the highlighter itself does with a line's formats.
                layout->setFormats(ranges);
                if (dirty_from < 0) dirty_from = b.position();
                // One range covers everything from the first newly coloured line to the end of the
                // last one. With lines at position 40 (length 12) and 70 (length 5) it starts at
                // 40 and is 35 long.
                dirty_to = b.position() + b.length();
            }
        }
        if (b == last) break;
    }
    // Formats set directly on a layout do not show until the document is told to lay the lines out
    // again. The paint that follows finds them coloured and marks nothing, so this does not repeat
    // without end.
    if (dirty_from >= 0) edit->document()->markContentsDirty(dirty_from, dirty_to - dirty_from);
}

// --- win_xml_editor ---

win_xml_editor::win_xml_editor(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("XML Editor"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screen_size = screen ? screen->size() : QSize(800, 600);
    // Four fifths of the screen: 1920 by 1080 gives at least 1536 by 864, and the fallback size
    // gives 640 by 480.
    setMinimumSize(4 * screen_size.width() / 5, 4 * screen_size.height() / 5);
    setSizeGripEnabled(true);
    setModal(true);

    menu_bar = new QMenuBar(this);
    file_menu = menu_bar->addMenu(tr("&File"));
    edit_menu = menu_bar->addMenu(tr("&Edit"));
    const struct
    {
        QMenu* menu;
        const menu_entry* first;
        const menu_entry* last;
    } menus[] = {{file_menu, std::begin(file_entries), std::end(file_entries)},
                 {edit_menu, std::begin(edit_entries), std::end(edit_entries)}};
    for (const auto& m : menus)
        for (const menu_entry* e = m.first; e != m.last; ++e) {
            if (!e->action) {
                m.menu->addSeparator();
                continue;
            }
            QAction* action = m.menu->addAction(tr(e->text));
            if (e->icon) action->setIcon(QIcon(QLatin1String(e->icon)));
            action->setEnabled(e->enabled);
            // Stores the action in the member named by the table. The connections further down use
            // these members, so this loop has to run before them.
            this->*(e->action) = action;
        }

    // The editor stays disabled until a file has loaded; menu_edit_open reads this state as "a
    // file is open".
    text_edit.setEnabled(false);
    text_edit.setLineWrapMode(QTextEdit::NoWrap);
    QTextDocument* document = text_edit.document();
    QFont font = document->defaultFont();
    font.setPointSize(12);
    document->setDefaultFont(font);
    highlighter = new Highlighter(document);
    // The text is painted on the viewport, not on the QTextEdit itself, so the filter has to sit
    // there.
    text_edit.viewport()->installEventFilter(this);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(menu_bar, 0, 0);
    grid->addWidget(&text_edit, 1, 0);
    auto* status_bar = new QStatusBar(this);
    // The dialog has its own size grip in the corner.
    status_bar->setSizeGripEnabled(false);
    const int label_width = 4 * status_bar->height();
    row_label = new QLabel(status_bar);
    column_label = new QLabel(status_bar);
    for (QLabel* label : {row_label, column_label}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMargin(0);
        // A fixed width keeps the labels in place while the numbers grow.
        label->setFixedWidth(label_width);
        status_bar->addPermanentWidget(label);
    }
    grid->addWidget(status_bar, 2, 0);

    connect(action_open_project, &QAction::triggered, this, &win_xml_editor::file_open_prj);
    connect(action_open_symbol, &QAction::triggered, this, &win_xml_editor::file_open_ssf);
    connect(action_open_footprint, &QAction::triggered, this, &win_xml_editor::file_open_pff);
    connect(action_save, &QAction::triggered, this, &win_xml_editor::file_save);
    connect(action_save_as, &QAction::triggered, this, &win_xml_editor::file_save_as);
    // Goes through close() and so through closeEvent, which asks about unsaved changes.
    connect(action_exit, &QAction::triggered, this, &QWidget::close);
    connect(action_undo, &QAction::triggered, &text_edit, &QTextEdit::undo);
    connect(action_redo, &QAction::triggered, &text_edit, &QTextEdit::redo);
    connect(action_cut, &QAction::triggered, &text_edit, &QTextEdit::cut);
    connect(action_copy, &QAction::triggered, &text_edit, &QTextEdit::copy);
    connect(action_paste, &QAction::triggered, &text_edit, &QTextEdit::paste);
    connect(action_find, &QAction::triggered, this, &win_xml_editor::edit_find);

    connect(document, &QTextDocument::modificationChanged, this, [this](bool modified) {
        action_save->setEnabled(modified);
        // Loading a file passes through a modified state before its name is shown.
        if (windowTitle().contains(QLatin1String("[*]"))) setWindowModified(modified);
    });
    connect(document, &QTextDocument::undoAvailable, action_undo, &QAction::setEnabled);
    connect(document, &QTextDocument::redoAvailable, action_redo, &QAction::setEnabled);
    connect(&text_edit, &QTextEdit::copyAvailable, action_cut, &QAction::setEnabled);
    connect(&text_edit, &QTextEdit::copyAvailable, action_copy, &QAction::setEnabled);
    connect(&text_edit, &QTextEdit::cursorPositionChanged, this, &win_xml_editor::changed_cursor_pos);
    connect(edit_menu, &QMenu::aboutToShow, this, &win_xml_editor::menu_edit_open);
}

win_xml_editor::~win_xml_editor()
{
    // From here on no paint reaches eventFilter, which uses the highlighter and the text.
    text_edit.viewport()->removeEventFilter(this);
    // A find window searches this text (or an editor the modal editor has kept out of
    // reach): it goes before the text does.
    delete find_text_window;
    find_text_window = nullptr;
}

// Escape calls reject() in a QDialog; the empty body keeps it from closing the editor. The window
// closes through closeEvent instead.
void win_xml_editor::reject() {}

bool win_xml_editor::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the viewport handles the event, so the formats are set when the lines are drawn.
    // The event is then passed on and not swallowed.
    if (event->type() == QEvent::Paint && watched == text_edit.viewport())
        highlighter->colour_shown_lines(&text_edit);
    return QDialog::eventFilter(watched, event);
}

void win_xml_editor::closeEvent(QCloseEvent* event)
{
    // A cancelled question or a failed save keeps the window open.
    if (isWindowModified() && !maybe_save()) {
        event->ignore();
        return;
    }
    event->accept();
    // QDialog's own close runs reject(), which does nothing here.
    done(QDialog::Rejected);
}

// Returns true when the caller may drop the current text: it was saved, or the user answered No.
// Any other answer, or a save that fails, returns false.
bool win_xml_editor::maybe_save()
{
    const QString text =
        tr("The file %1 has been modified. Do you want to save it now?").arg(QFileInfo(file_name).fileName());
    // Escape keeps the edits: it answers Cancel.
    const int answer = message_question(this, QStringLiteral("Ostrel"), text,
                                        {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 2, QMessageBox::Warning);
    // The answer is the position of the button in the list above: 0 Yes, 1 No, 2 Cancel.
    switch (answer) {
    case 0: {
        if (!save_xml_text(file_name, &text_edit)) return false;
        mark_saved();
        return true;
    }
    case 1:
        return true;
    default:
        return false;
    }
}

void win_xml_editor::open_kind(quint8 kind)
{
    // Asked before the file dialog, since a load replaces the text.
    if (isWindowModified() && !maybe_save()) return;
    QString path;
    switch (kind) {
    case FILE_PROJECT:
        path = open_project_dialog(this);
        break;
    case FILE_SYMBOL:
        path = open_symbol_dialog(this);
        break;
    default:
        path = open_footprint_dialog(this);
        break;
    }
    // A cancelled dialog leaves the open file as it is.
    if (path.isEmpty()) return;
    xml_sax_handler reader(dialogs_host().file_reader_target());
    // Set only around the load, so that a large file is not coloured as a whole. It must be off
    // again afterwards, or edited lines would no longer be coloured as they change.
    highlighter->colour_when_shown = true;
    const bool loaded = reader.load_text(path, &text_edit);
    highlighter->colour_when_shown = false;
    // After a failed load the former name, kind and title stay.
    if (!loaded) return;
    file_name = path;
    // Remembered for Save As, which picks its dialog by it.
    file_kind = kind;
    text_edit.setEnabled(true);
    set_file_title();
    action_save_as->setEnabled(true);
    mark_saved();
}

void win_xml_editor::file_open_prj()
{
    open_kind(FILE_PROJECT);
}
void win_xml_editor::file_open_ssf()
{
    open_kind(FILE_SYMBOL);
}
void win_xml_editor::file_open_pff()
{
    open_kind(FILE_FOOTPRINT);
}

void win_xml_editor::file_save()
{
    if (file_name.isEmpty()) return;
    // If writing fails, the document stays modified and Save stays enabled.
    if (save_xml_text(file_name, &text_edit)) mark_saved();
}

void win_xml_editor::file_save_as()
{
    QString path;
    switch (file_kind) {
    case FILE_PROJECT:
        path = save_project_dialog(this, file_name);
        break;
    case FILE_SYMBOL:
        path = save_symbol_dialog(this, file_name);
        break;
    case FILE_FOOTPRINT:
        path = save_footprint_dialog(this, file_name);
        break;
    // No file of a known kind is open, so there is no dialog to choose.
    default:
        return;
    }
    if (path.isEmpty()) return;
    // The name and title change only after the write has succeeded; until then the editor still
    // belongs to the former file.
    if (!save_xml_text(path, &text_edit)) return;
    file_name = path;
    set_file_title();
    mark_saved();
}

void win_xml_editor::set_file_title()
{
    // Qt replaces "[*]" with the modified mark, or with nothing while the window is unmodified.
    setWindowTitle(QFileInfo(file_name).fileName() + QStringLiteral("[*] - ") + tr("XML Editor"));
}

void win_xml_editor::mark_saved()
{
    // What setting the text again to itself gives, without building and colouring a
    // large document a second time.
    QTextDocument* document = text_edit.document();
    // Saving therefore ends the undo history: changes made before it can't be taken back.
    document->clearUndoRedoStacks();
    document->setModified(false);
    QTextCursor cursor = text_edit.textCursor();
    cursor.movePosition(QTextCursor::Start);
    // textCursor() gave a copy, so the move takes effect only when it is set back. Any selection
    // is lost with it.
    text_edit.setTextCursor(cursor);
    // The signals behind these actions come only when a state changes, so the actions are set here
    // whatever the state was.
    action_save->setEnabled(false);
    action_undo->setEnabled(false);
    action_redo->setEnabled(false);
    setWindowModified(false);
    // A cursor that was already at the start does not move and sends no signal; the labels would
    // then keep old values or stay empty.
    changed_cursor_pos();
}

void win_xml_editor::edit_find()
{
    open_find_text_window(this, &text_edit);
}

void win_xml_editor::menu_edit_open()
{
    const bool loaded = text_edit.isEnabled();
    // Whether there is something to paste depends on the clipboard, which can change at any time,
    // so it is asked when the menu opens.
    action_paste->setEnabled(loaded && text_edit.canPaste());
    action_find->setEnabled(loaded);
}

void win_xml_editor::changed_cursor_pos()
{
    const QTextCursor cursor = text_edit.textCursor();
    // Both positions count from 0, so the start of the text shows as row 1, column 1. Lines do not
    // wrap, so a block is one row on the screen.
    row_label->setText(tr("Row") + QLatin1Char(' ') + QString::number(cursor.blockNumber() + 1));
    column_label->setText(tr("Column") + QLatin1Char(' ') + QString::number(cursor.positionInBlock() + 1));
}
