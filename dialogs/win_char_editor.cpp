#include "dialogs/win_char_editor.h"

#include "dialogs/char_editor_canvas.h"
#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/message_box.h"
#include "editor/view.h"
#include "files/library_folders.h"
#include "model/scene.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <memory>

namespace {

constexpr int widest = 20;            // the width list offers 1..20
constexpr int fresh_width_index = 10; // a new glyph is 11 cells wide

// The code a glyph file's name stands for: its base name in hexadecimal, 0 when it is
// not a hexadecimal number (as the font loader reads it).
int code_of(const QString& path)
{
    bool ok = false;
    const int code = QFileInfo(path).completeBaseName().toInt(&ok, 16);
    return ok ? code : 0;
}

// Objects whose bounds and text origins come from the text layout, and so from the
// glyphs' strokes and advances: after a glyph changed they are measured again.
bool laid_out_with_glyphs(quint8 type)
{
    switch (type) {
    case OBJ_TEXT:
    case OBJ_IDENT:
    case OBJ_VALUE:
    case OBJ_PIN:
    case OBJ_PARTPIN:
    case OBJ_PORT:
    case OBJ_POWER:
        return true;
    default:
        return false;
    }
}

// Every open graphic document measures its texts again with the font as it now is and
// repaints. Bounds are measured in the document's own view.
void refresh_text_layouts()
{
    const quint8 kind = dialogs_host().file_kind();
    for (myGraphicsView* view : dialogs_host().graphic_views()) {
        if (!view || !view->scene) continue;
        for (object_data* o : view->scene->objects())
            if (o && laid_out_with_glyphs(o->type)) o->update_bounds(view, kind);
        for (object_data* t : view->title_texts)
            if (t) t->update_bounds(view, kind);
        view->viewport()->update();
    }
}

} // namespace

win_char_editor::win_char_editor(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setModal(true);
    build_menus();

    auto* character_group = new QGroupBox(tr("Character"));
    auto* character_layout = new QGridLayout(character_group);
    canvas = new char_editor;
    character_layout->addWidget(canvas, 0, 0);
    connect(&canvas->undo_stack, &QUndoStack::canUndoChanged, this, &win_char_editor::edit_can_undo_changed);
    connect(&canvas->undo_stack, &QUndoStack::canRedoChanged, this, &win_char_editor::edit_can_redo_changed);

    auto* mode_group = new QGroupBox(tr("Mode"));
    auto* mode_layout = new QGridLayout(mode_group);
    mode_picture = new QLabel;
    mode_picture->setPixmap(QPixmap(QStringLiteral(":/Resources/mode_draw.png")));
    draw_mode = new QRadioButton(tr("Draw mode"));
    erase_mode = new QRadioButton(tr("Erase mode"));
    draw_mode->setChecked(true);
    mode_layout->addWidget(mode_picture, 0, 0, 2, 1);
    mode_layout->addWidget(draw_mode, 0, 1);
    mode_layout->addWidget(erase_mode, 1, 1);
    mode_layout->setColumnStretch(1, 1);
    connect(draw_mode, &QRadioButton::toggled, this, &win_char_editor::set_tool_draw);
    connect(erase_mode, &QRadioButton::toggled, this, &win_char_editor::set_tool_erase);

    auto* properties_group = new QGroupBox(tr("Properties"));
    auto* properties_layout = new QGridLayout(properties_group);
    width_label = new QLabel(tr("Char width:"));
    width_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    width_list = new QComboBox;
    for (int w = 1; w <= widest; ++w) width_list->addItem(QString::number(w));
    properties_layout->addWidget(width_label, 0, 0);
    properties_layout->addWidget(width_list, 0, 1);
    connect(width_list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &win_char_editor::char_width_changed);
    width_list->setCurrentIndex(fresh_width_index);

    auto* background_group = new QGroupBox(tr("Background Char"));
    auto* background_layout = new QGridLayout(background_group);
    background_check = new QCheckBox(tr("Show this char in the background:"));
    background_list = new QComboBox;
    // Filled before its signal is connected, so that nothing is loaded yet.
    fill_background_list();
    background_list->setEnabled(false);
    background_layout->addWidget(background_check, 0, 0, 1, 2);
    background_layout->addWidget(background_list, 1, 1);
    connect(background_check, &QCheckBox::stateChanged, this, &win_char_editor::background_on_off);
    connect(background_list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &win_char_editor::background_changed);

    auto* inner = new QGridLayout;
    inner->setSpacing(6);
    inner->setContentsMargins(8, 8, 8, 8);
    inner->addWidget(mode_group, 0, 0);
    inner->addWidget(properties_group, 1, 0);
    inner->addWidget(background_group, 2, 0);
    inner->setRowStretch(3, 1);
    inner->addWidget(character_group, 0, 1, 4, 1);

    auto* outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(menu_bar, 0, 0);
    outer->addLayout(inner, 1, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    new_glyph = true;
    file_name = QStringLiteral("New");
    saved_width = canvas->glyph.advance;
    set_title();

    action_escape = new QAction(this);
    action_escape->setShortcut(Qt::Key_Escape);
    connect(action_escape, &QAction::triggered, this, &win_char_editor::actions_escape);
    addAction(action_escape);
}

void win_char_editor::build_menus()
{
    menu_bar = new QMenuBar;
    file_menu = menu_bar->addMenu(tr("&File"));
    action_new = file_menu->addAction(tr("New"), this, &win_char_editor::file_new);
    file_menu->addSeparator();
    action_open = file_menu->addAction(tr("Open"), this, &win_char_editor::file_open);
    file_menu->addSeparator();
    action_save = file_menu->addAction(tr("Save"), this, &win_char_editor::file_save);
    action_save->setEnabled(false);
    action_save_as = file_menu->addAction(tr("Save &As..."), this, &win_char_editor::file_save_as);
    file_menu->addSeparator();
    action_exit = file_menu->addAction(tr("Exit"), this, &QWidget::close);
    connect(file_menu, &QMenu::aboutToShow, this, &win_char_editor::menu_file_open);

    edit_menu = menu_bar->addMenu(tr("&Edit"));
    action_undo =
        edit_menu->addAction(tr("Undo"), this, &win_char_editor::edit_undo, QKeySequence(tr("Ctrl+Z")));
    action_redo =
        edit_menu->addAction(tr("Redo"), this, &win_char_editor::edit_redo, QKeySequence(tr("Ctrl+Y")));
    action_undo->setEnabled(false);
    action_redo->setEnabled(false);
}

void win_char_editor::set_title()
{
    setWindowTitle(QFileInfo(file_name).completeBaseName() + QStringLiteral("[*] - Char Editor"));
}

void win_char_editor::update_modified()
{
    setWindowModified(canvas->undo_stack.canUndo() || canvas->glyph.advance != saved_width);
}

void win_char_editor::mark_clean()
{
    saved_width = canvas->glyph.advance;
    canvas->undo_stack.clear();
    update_modified();
}

void win_char_editor::show_width()
{
    const int index = canvas->glyph.advance - 1;
    // A file may hold any width from -9 to 99; outside the list's 1..20 the list names
    // none and the glyph keeps its own until the user picks one.
    width_list->setCurrentIndex(index >= 0 && index < widest ? index : -1);
}

void win_char_editor::fill_background_list()
{
    // Quiet while rebuilt: clearing and the first entry would otherwise load a glyph.
    const bool blocked = background_list->blockSignals(true);
    background_list->clear();
    const QFileInfoList files =
        QDir(vector_font_dir).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files) {
        const QString base = info.completeBaseName();
        if (base.size() != 4) continue;
        bool ok = false;
        const int code = base.toInt(&ok, 16);
        background_list->addItem(QString(QChar(ushort(ok ? code : 0))) + QStringLiteral("  ") + base);
    }
    background_list->blockSignals(blocked);
}

// --- File commands ---

void win_char_editor::file_new()
{
    if (!maybe_save()) return;
    canvas->glyph.dots.clear();
    canvas->glyph.strokes.clear();
    file_name = QStringLiteral("New");
    new_glyph = true;
    width_list->setCurrentIndex(fresh_width_index);
    canvas->glyph.advance = fresh_width_index + 1; // also when the list showed no entry
    mark_clean();
    set_title();
    action_save->setEnabled(false);
    canvas->update();
}

void win_char_editor::file_open()
{
    if (!maybe_save()) return;
    const QString path = open_char_dialog(this);
    if (path.isEmpty()) return;
    if (!dialogs_host().read_glyph_file(path, canvas->glyph, true)) return;
    file_name = path;
    new_glyph = false;
    show_width();
    mark_clean();
    set_title();
    canvas->update();
}

bool win_char_editor::file_save()
{
    if (new_glyph) return false;
    return save_glyph(file_name);
}

bool win_char_editor::file_save_as()
{
    const QString path = save_char_dialog(this, new_glyph ? QString() : file_name);
    if (path.isEmpty()) return false;
    return save_glyph(path);
}

bool win_char_editor::save_glyph(const QString& path)
{
    // The writer replaces the file only when all of it is written; on failure it has
    // said so, and the glyph stays modified under its old name.
    if (!dialogs_host().write_glyph_file(path, canvas->glyph)) return false;
    file_name = path;
    new_glyph = false;
    set_title();
    mark_clean();

    // The saved file may be new to the folder.
    const QString shown = background_list->currentText();
    fill_background_list();
    const int again = background_list->findText(shown);
    {
        const bool blocked = background_list->blockSignals(true);
        if (again >= 0) background_list->setCurrentIndex(again);
        background_list->blockSignals(blocked);
    }
    background_on_off(background_check->checkState());

    // A new copy under the file's code; nobody keeps glyph pointers across a text layout.
    auto glyph = std::make_unique<glyph_data>();
    glyph->code = code_of(path);
    glyph->advance = canvas->glyph.advance;
    glyph->strokes = canvas->glyph.strokes;
    glyph->dots = canvas->glyph.dots;
    glyph_data*& slot = (*dialogs_host().glyph_font())[glyph->code];
    delete slot;
    slot = glyph.release();
    refresh_text_layouts();
    return true;
}

bool win_char_editor::maybe_save()
{
    if (!isWindowModified()) return true;
    // Escape keeps the glyph, like Cancel: it must never drop unsaved work.
    const int answer = message_question(this, QStringLiteral("Ostrel"),
                                        tr("The char has been modified. Do you want to save it now?"),
                                        {tr("&Yes"), tr("&No"), tr("&Cancel")}, 0, 2, QMessageBox::Warning);
    if (answer == 1) return true;
    if (answer != 0) return false;
    return new_glyph ? file_save_as() : file_save();
}

void win_char_editor::closeEvent(QCloseEvent* event)
{
    if (maybe_save())
        event->accept();
    else
        event->ignore();
}

void win_char_editor::reject() {}

// --- Edit commands and states ---

void win_char_editor::edit_undo()
{
    canvas->undo_stack.undo();
}

void win_char_editor::edit_redo()
{
    canvas->undo_stack.redo();
}

void win_char_editor::menu_file_open()
{
    action_save->setEnabled(isWindowModified() && !new_glyph);
}

void win_char_editor::edit_can_undo_changed(bool)
{
    action_undo->setEnabled(canvas->undo_stack.canUndo());
    update_modified();
}

void win_char_editor::edit_can_redo_changed(bool)
{
    action_redo->setEnabled(canvas->undo_stack.canRedo());
}

// --- Tool, width and background ---

void win_char_editor::set_tool_draw(bool)
{
    apply_tool();
}

void win_char_editor::set_tool_erase(bool)
{
    apply_tool();
}

void win_char_editor::apply_tool()
{
    // Both buttons report their toggles; the tool follows whichever is checked.
    const bool draw = draw_mode->isChecked();
    mode_picture->setPixmap(QPixmap(draw ? QStringLiteral(":/Resources/mode_draw.png")
                                         : QStringLiteral(":/Resources/mode_erase.png")));
    canvas->glyph_tool = draw ? 'D' : 'E';
    canvas->cancel_line();
    canvas->clear_hover();
    canvas->update();
}

void win_char_editor::char_width_changed(int index)
{
    if (index < 0) return; // the list shows no entry: the glyph keeps its width
    canvas->glyph.advance = qint8(index + 1);
    update_modified();
    canvas->update();
}

void win_char_editor::background_on_off(int state)
{
    if (state == Qt::Checked) {
        background_list->setEnabled(true);
        background_changed(background_list->currentIndex());
    } else {
        background_list->setEnabled(false);
        canvas->background_glyph.strokes.clear();
        canvas->background_glyph.dots.clear();
    }
    canvas->update();
}

void win_char_editor::background_changed(int index)
{
    // Only what is shown is loaded: an entry chosen while the box is unchecked waits.
    if (!background_check->isChecked()) return;
    const QString text = background_list->itemText(index);
    if (text.isEmpty()) return;
    const QString path = vector_font_dir + QStringLiteral("/") + text.mid(3) + QStringLiteral(".chr");
    if (dialogs_host().read_glyph_file(path, canvas->background_glyph, true)) canvas->update();
}

void win_char_editor::actions_escape()
{
    canvas->cancel_line();
    canvas->update();
}

// --- The Tools command ---
