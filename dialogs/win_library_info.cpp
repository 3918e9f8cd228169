/*
 * Shows three library folders, each with a button that opens it in the desktop's file browser. The
 * constructor makes the three rows from one table that ties a label to its folder variable and its
 * slot. The path fields are filled once, when the dialog is built, while each slot reads its
 * folder variable again at the click. Ok and Cancel both just close, since nothing can be edited.
 */
#include "dialogs/win_library_info.h"

#include "dialogs/dialog_runner.h"
#include "files/library_folders.h"

#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QToolButton>
#include <QUrl>

namespace {

QGridLayout* grid_of(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    return grid;
}

// Whether the file browser shows it is the desktop's business: a folder that is
// missing or cannot be shown earns no message.
void open_folder(const QString& path)
{
    // A file URL is written with forward slashes, so native separators are turned back first. The
    // result of openUrl is dropped on purpose, as no failure is reported.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
}

} // namespace

win_library_info::win_library_info(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Library Info"));
    setModal(true);
    // Half the primary screen leaves room for long paths: 960 on a screen 1920 wide. Without a
    // screen the layout alone sets the width.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setMinimumWidth(screen->geometry().width() / 2);

    QGridLayout* layout = grid_of(this);
    auto* group = new QGroupBox(tr("Directories"), this);
    QGridLayout* grid = grid_of(group);

    // One row of the table. The path is a pointer to the global string, and open is the member
    // function connected to the row's button, so the order of the rows also fixes the order in
    // path_edits and open_buttons.
    struct folder_row
    {
        const char* label;
        const QString* path;
        void (win_library_info::*open)();
    };
    const folder_row rows[3] = {
        {QT_TR_NOOP("Schematic symbols directory:"), &sch_library_dir,
         &win_library_info::change_ssf_directory},
        {QT_TR_NOOP("PCB footprints directory:"), &pcb_library_dir, &win_library_info::change_pff_directory},
        {QT_TR_NOOP("Internal Vector Font directory:"), &vector_font_dir,
         &win_library_info::change_ivf_directory},
    };
    for (int i = 0; i < 3; ++i) {
        // Rows 1, 4 and 7 hold the labels, 2, 5 and 8 the folders, 3 and 6 the spacers.
        const int at = 1 + 3 * i;
        grid->addWidget(new QLabel(tr(rows[i].label), group), at, 0);
        auto* line = new QHBoxLayout;
        line->addSpacing(30);
        path_edits[i] = new QLineEdit(QDir::toNativeSeparators(*rows[i].path), group);
        path_edits[i]->setEnabled(false);
        line->addWidget(path_edits[i]);
        open_buttons[i] = new QToolButton(group);
        open_buttons[i]->setIcon(QIcon(QStringLiteral(":/Resources/folder_explore.png")));
        open_buttons[i]->setAutoRaise(true);
        open_buttons[i]->setCheckable(false);
        connect(open_buttons[i], &QToolButton::clicked, this, rows[i].open);
        line->addWidget(open_buttons[i]);
        grid->addLayout(line, at + 1, 0);
        if (i < 2)
            grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), at + 2, 0);
    }
    // Row 6 is the spacer between the second and the third folder; it takes the spare height when
    // the dialog is made taller.
    grid->setRowStretch(6, 1);
    layout->addWidget(group, 1, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    ok_button = new QPushButton(tr("Ok"), this);
    cancel_button = new QPushButton(tr("Cancel"), this);
    ok_button->setAutoDefault(true);
    ok_button->setDefault(true);
    cancel_button->setAutoDefault(false);
    connect(ok_button, &QPushButton::clicked, this, &win_library_info::accept);
    connect(cancel_button, &QPushButton::clicked, this, &win_library_info::reject);
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons, 2, 0);
}

void win_library_info::change_ssf_directory()
{
    open_folder(sch_library_dir);
}

void win_library_info::change_pff_directory()
{
    open_folder(pcb_library_dir);
}

void win_library_info::change_ivf_directory()
{
    open_folder(vector_font_dir);
}
