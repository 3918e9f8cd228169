/*
 * Writes one drill file for each layer span that holds drilled pads or vias. accept first checks
 * the entries, collects the spans, builds their paths and asks about existing files, and any of
 * these steps can end it with the dialog still open. Only then does it write, span by span.
 * span_list and the list of paths run in parallel: entry i of one belongs to entry i of the other.
 */
#include "dialogs/win_drill.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/message_box.h"
#include "dialogs/output_options.h"
#include "dialogs/write_messages.h"
#include "editor/view.h"
#include "files/atomic_save.h"
#include "files/encodings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSaveFile>
#include <QToolButton>

namespace {

// A layer key as it stands in a drill file's name: "CopperTop" gives "Top".
QString span_key(int layer)
{
    // A key without the word passes unchanged.
    return layer_key_name(layer).remove(QStringLiteral("Copper"));
}

} // namespace

win_drill::win_drill(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Drill"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);
    options = new output_options(this, tr("Enter Root Filename:"));
    grid->addWidget(options, 0, 0);
    grid->addLayout(output_button_row(this), 1, 0);
    connect(options->folder_button, &QToolButton::clicked, this, &win_drill::change_directory);
}

QString win_drill::drill_file_name(int first_layer, int last_layer) const
{
    // Both ends of the span go into the name; with the first alone, two spans that start on the
    // same layer would share one file.
    return options->target_path(options->name_edit->text() + QStringLiteral("_from_") +
                                span_key(first_layer) + QStringLiteral("_to_") + span_key(last_layer) +
                                QStringLiteral(".drl"));
}

void win_drill::change_directory()
{
    options->choose_directory(this);
}

void win_drill::accept()
{
    if (!options->entries_complete(this)) return;
    // Read once, so that collecting the spans and writing them use the same choice.
    const bool only_selected = options->only_selected->isChecked();
    // Without a scene the list is empty, which ends in the same warning as a board without drills.
    span_list = dialogs_host().current_scene()
                    ? drill_collect_spans(dialogs_host().current_scene(), only_selected)
                    : QList<drill_span>();
    if (span_list.isEmpty()) {
        message_warning(this, QStringLiteral("Ostrel"), tr("No drilled pads or vias."));
        return;
    }

    // All paths are built before the first write, so one question can cover every file that would
    // be replaced.
    QStringList targets;
    for (drill_span span : span_list)
        targets.append(drill_file_name(drill_span_first(span), drill_span_last(span)));
    const int existing = existing_file_count(targets);
    if (existing > 0 &&
        !confirm_replacing(this,
                           tr("All %1 previous drill file(s) will be deleted. Proceed?").arg(existing))) {
        // The spans of the abandoned output are dropped, and the dialog stays open for another
        // name or folder.
        span_list.clear();
        return;
    }

    // A file that can't be written is reported, and the other spans are still written.
    // Each goes straight onto its save file; a span that does not fit the format is told
    // before a failed write, so a file that cannot be opened is still made, to nowhere.
    for (int i = 0; i < span_list.size(); ++i) {
        QSaveFile file;
        QString reason;
        // When opening fails, the reason is kept for the report at the end of the loop.
        const bool opened = open_save_file(file, targets.at(i), &reason);
        QString device_error;
        // False means that the span does not fit the format, whether or not there is a device. A
        // failed write is told separately, through device_error.
        if (!drill_write_span(opened ? &file : nullptr, dialogs_host().current_scene(), only_selected,
                              span_list.at(i), tool_list, &device_error)) {
            // Cancelled first, so the partial output can't take the place of the target.
            if (opened) cancel_save_file(file);
            report_cannot_write(targets.at(i),
                                tr("A drill or a hole position is 100 inch or more, beyond what the "
                                   "file format can hold"),
                                WRITE_MESSAGE_NO_PERIOD);
            continue;
        }
        if (opened && !device_error.isEmpty()) {
            cancel_save_file(file);
            reason = device_error;
        } else if (opened && commit_save_file(file, QByteArray(), &reason)) {
            continue;
        }
        // Reached in three ways: the file did not open, a write failed or the commit failed. Each
        // has left its own text in reason.
        report_cannot_write(targets.at(i), reason, WRITE_MESSAGE_NO_PERIOD);
    }
    span_list.clear();
    // The dialog closes accepted even when some files failed, as each failure has been reported by
    // then.
    QDialog::accept();
}
