#include "dialogs/win_gerber.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/my_layers.h"
#include "dialogs/output_options.h"
#include "dialogs/write_messages.h"
#include "editor/view.h"
#include "files/atomic_save.h"
#include "files/encodings.h"
#include "model/scene.h"
#include "model/tables.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

bool scene_has_ground_plane(const myGraphicsScene* scene)
{
    for (const object_data* o : scene->objects())
        if (o->type == OBJ_GROUNDPLANE) return true;
    return false;
}

} // namespace

win_gerber::win_gerber(QWidget* parent, Qt::WindowFlags flags, quint8 mode)
    : QDialog(parent, flags), gerber_mode(mode)
{
    setWindowTitle(gerber_mode == 1 ? tr("Board and Drills") : tr("Gerber"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    int row = 0;
    if (gerber_mode == 0) {
        layers = new My_Layers;
        layers->mode_letter = 'G';
        layers->fill();
        layers->fit_height();
        grid->addWidget(layers, row++, 0);
    }
    options = new output_options(this, gerber_mode == 1 ? tr("Enter Filename:") : tr("Enter Root Filename:"));
    if (gerber_mode == 1)
        options->name_edit->setText(options->name_edit->text() + QStringLiteral("_board_and_drills"));
    grid->addWidget(options, row++, 0);
    grid->addLayout(output_button_row(this), row, 0);
    connect(options->folder_button, &QToolButton::clicked, this, &win_gerber::change_directory);
    // A set whose commit a killed process left half done in the folder offered is made
    // whole (the new set) before the user looks at the files or writes new ones.
    if (!options->directory_edit->text().isEmpty()) complete_interrupted_file_sets(options->directory_edit->text());
}

bool win_gerber::confirm_sketched_planes()
{
    const myGraphicsView* view = dialogs_host().current_view();
    const myGraphicsScene* scene = dialogs_host().current_scene();
    if (!view || !scene || !view->ground_plane_sketch_mode) return true;
    if (!scene_has_ground_plane(scene)) return true;
    return message_question(nullptr, tr("Warning"), tr("Ground Planes are only sketched. Continue?"),
                            {tr("&Yes"), tr("&No")}, 0, 1, QMessageBox::Warning) == 0;
}

QList<int> win_gerber::target_layers() const
{
    if (gerber_mode == 1) return {LAYER_BOARD};
    QList<int> flagged;
    const myGraphicsView* view = dialogs_host().current_view();
    if (!view) return flagged;
    for (int layer = LAYER_BOARD; layer <= LAYER_HELP; ++layer)
        if (view->layer_flags[layer].gerber) flagged.append(layer);
    return flagged;
}

QString win_gerber::target_path(int layer) const
{
    const QString name = options->name_edit->text();
    if (gerber_mode == 1) return options->target_path(name + QStringLiteral(".gbr"));
    return options->target_path(name + QLatin1Char('_') + layer_key_name(layer) + QStringLiteral(".gbr"));
}

void win_gerber::change_directory()
{
    options->choose_directory(this);
}

void win_gerber::accept()
{
    if (!options->entries_complete(this)) return;
    const QList<int> targets = target_layers();
    if (targets.isEmpty() || !dialogs_host().current_scene()) {
        message_warning(this, QStringLiteral("Ostrel"), tr("No layer selected."));
        return;
    }
    QStringList paths;
    for (int layer : targets) paths.append(target_path(layer));
    if (existing_file_count(paths) > 0 && !confirm_replacing(this, tr("File already exists. Overwrite?")))
        return;

    // The layers of one output go to the board maker together: a set of new and old
    // files would make a board that was never drawn. Every file is written to its
    // temporary file first, and the set replaces the old files only when all of it was
    // written; a failure anywhere gives one message and leaves every old file as it was.
    // The files are made side by side, each onto its temporary file and synced there,
    // and what they gave is then taken in the order of the layers, as if each had been
    // written after the one before it: the first failure is the one told, and a layer
    // that does not fit the format is told before any failed write. A target whose
    // temporary file cannot be made fails there, and the layers after it are made to
    // nowhere.
    atomic_file_set set;
    QString failed, reason, open_reason;
    int unopened = targets.size();
    std::vector<QIODevice*> devices(size_t(targets.size()), nullptr);
    for (int i = 0; i < unopened; ++i) {
        if (set.add(paths.at(i), &open_reason))
            devices[size_t(i)] = set.device(i);
        else
            unopened = i;
    }
    const std::vector<gerber_file_result> results =
        write_gerber_files(dialogs_host().current_scene(), gerber_mode, options->only_selected->isChecked(),
                           dialogs_host().version_text(), targets,
                           devices, [&set](int i, QString* error_text) { return set.finish(i, error_text); });
    for (int i = 0; i < targets.size(); ++i) {
        const gerber_file_result& result = results[size_t(i)];
        aperture_list = result.apertures;
        if (!result.fits) {
            report_cannot_write(paths.at(i),
                                tr("A size or a coordinate is 100 inch or more, beyond what the file "
                                   "format can hold"),
                                WRITE_MESSAGE_NO_PERIOD);
            QDialog::accept();
            return;
        }
        if (!failed.isEmpty()) continue;
        if (i == unopened) {
            failed = paths.at(i);
            reason = open_reason;
        } else if (result.device_failed) {
            failed = paths.at(i);
            reason = result.device_error;
        } else if (!result.finished) {
            failed = paths.at(i);
            reason = result.finish_error;
        }
    }
    if (failed.isEmpty()) set.commit(&failed, &reason);
    if (!failed.isEmpty()) report_cannot_write(failed, reason, WRITE_MESSAGE_NO_PERIOD);
    QDialog::accept();
}
