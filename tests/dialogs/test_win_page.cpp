// The page dialog of a sheet: an accepted change is one undoable step that sets the page
// and the four written texts of the title block together; an unchanged Ok or Cancel
// adds nothing; the date and page texts are never the dialog's.
#include "support/dialog_answers.h"
#include "support/dialog_checks.h"
#include "support/document_check.h"
#include "support/fixtures.h"
#include "support/test_main.h"
#include "support/widget_clicks.h"
#include "support/window_documents.h"

#include "app/globals.h"
#include "app/win_main.h"
#include "dialogs/character_widget.h"
#include "dialogs/layout_length.h"
#include "dialogs/layout_size.h"
#include "dialogs/win_page.h"
#include "dialogs/win_unicode_input.h"
#include "editor/view.h"
#include "model/document_kind.h"
#include "model/object_data.h"
#include "model/tables.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace ostrel_test;

namespace {

// Drives the page dialog through the window's own command. A test opens a project, takes the
// current sheet from the global active_view, queues its answers and only then calls
// documents_page(), because the queued functions run on the open dialog during that call. What the
// dialog did is read afterwards from the undo stack, the page size and the title block, whose
// texts title_block() copies so that the state before can be compared with the state after.
QStringList title_block(const myGraphicsView* view)
{
    QStringList texts;
    for (const object_data* t : view->title_texts) texts << t->text;
    return texts;
}

// A failed QVERIFY returns from this helper only: with a name that is not in the list the test is
// marked as failed, but the calling answer goes on with the old paper.
void choose_paper(layout_size* size, const QString& name)
{
    const int index = size->paper_combo->findText(name);
    QVERIFY(index >= 0);
    size->paper_combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    emit size->paper_combo->activated(index);
}

// The cast is unchecked: use it only in answers to documents_page(), where the open dialog is a
// win_page.
win_page& page_of(QDialog& d)
{
    return static_cast<win_page&>(d);
}

} // namespace

class test_win_page : public QObject
{
    Q_OBJECT

private slots:
    void init() { reset_program_state(); }

    // Ok without an edit and Cancel after edits add nothing.
    void nothing_changed_nothing_pushed()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = active_view;
        const QStringList before = title_block(sheet);
        dialog_answers answers;
        answers.then([](QDialog& d) {
            QVERIFY(page_of(d).ok_button->isDefault());
            // A push button with autoDefault takes over as the default while it has the focus;
            // Return on Cancel would then press Cancel.
            QVERIFY(!page_of(d).cancel_button->autoDefault());
            // The line edit does not consume Return; the key goes on to the dialog, which clicks
            // its default button, Ok.
            QTest::keyClick(page_of(d).title_edit, Qt::Key_Return);
        });
        answers.then([](QDialog& d) {
            // Both kinds of edit are made before Cancel, a text and a paper, so the unchanged
            // title block below shows that typed text is dropped.
            QTest::keyClicks(page_of(d).title_edit, QStringLiteral("x"));
            choose_paper(page_of(d).size_input, QStringLiteral("A3"));
            page_of(d).cancel_button->click();
        });
        // One call for each queued answer, taken in order: the first ends accepted, the second
        // rejected.
        w->documents_page();
        w->documents_page();
        QCOMPARE(answers.titles, QStringList({"Page Format and Labelling", "Page Format and Labelling"}));
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted, QDialog::Rejected}));
        QCOMPARE(sheet->undo_stack.count(), 0);
        QCOMPARE(title_block(sheet), before);
    }

    // A3 landscape with a blank after the title and a new revision: one step, undone
    // and redone whole; the date and page texts stay.
    void a3_landscape_then_undo()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = active_view;
        // Written straight into the sheet, past the undo stack, so the single step counted later
        // can only be the dialog's. It is set before the texts and the dump are taken, so undo
        // must come back to "Amplifier".
        sheet->title_texts[1]->text = QStringLiteral("Amplifier");
        const QStringList before = title_block(sheet);
        const qint32 width = sheet->page_width;
        const qint32 height = sheet->page_height;
        const QString dump_before = document_dump(sheet);

        dialog_answers answers;
        answers.then([&](QDialog& d) {
            win_page& page = page_of(d);
            QCOMPARE(page.title_edit->text(), QStringLiteral("Amplifier"));
            QCOMPARE(page.size_input->width_input->value, width);
            QVERIFY(page.size_input->landscape_button->isChecked());
            QCOMPARE(save_and_check_layout(d, QStringLiteral("dialog_page.png")), QString());
            choose_paper(page.size_input, QStringLiteral("A3"));
            page.title_edit->setFocus();
            // end(false) moves the cursor behind the last character and drops any selection;
            // otherwise the blank could replace the title instead of following it.
            page.title_edit->end(false);
            QTest::keyClick(page.title_edit, Qt::Key_Space);
            page.rev_edit->setFocus();
            QTest::keyClicks(page.rev_edit, QStringLiteral("B"));
            QTest::keyClick(page.rev_edit, Qt::Key_Return);
        });
        w->documents_page();
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted}));
        QCOMPARE(sheet->undo_stack.count(), 1);
        QCOMPARE(sheet->undo_stack.text(0), QStringLiteral("Change Page and Labelling Properties"));
        // The row is found by its name, so the test does not depend on the order of the paper
        // table.
        const int a3_row = [] {
            for (int i = 0; i < paper_format_count; ++i)
                if (paper_size_table[i].name == QLatin1String("A3")) return i;
            return -1;
        }();
        // Width and height are compared with the table unswapped: landscape was already on and the
        // choice of a paper must not turn the page.
        QCOMPARE(sheet->page_width, paper_size_table[a3_row].width);
        QCOMPARE(sheet->page_height, paper_size_table[a3_row].height);
        // The blank at the end has to survive: the text is taken as typed, not trimmed.
        QCOMPARE(sheet->title_texts[1]->text, QStringLiteral("Amplifier "));
        QCOMPARE(sheet->title_texts[3]->text, before[3] + QStringLiteral("B"));
        // Index 4 onwards are the texts outside the dialog's four; they must be equal one by one.
        QCOMPARE(title_block(sheet).mid(4), before.mid(4));
        CHECK_DOCUMENT(sheet);

        undo_step(sheet);
        QCOMPARE(sheet->page_width, width);
        QCOMPARE(sheet->page_height, height);
        QCOMPARE(title_block(sheet), before);
        // The dump covers more than the values compared singly; an empty difference means that
        // undo left no other trace in it.
        QCOMPARE(dump_difference(dump_before, document_dump(sheet)), QString());
        redo_step(sheet);
        QCOMPARE(sheet->page_height, paper_size_table[a3_row].height);
        QCOMPARE(sheet->title_texts[1]->text, QStringLiteral("Amplifier "));
    }

    // Portrait swaps the sides of the same paper: a change, undone in one step.
    void portrait_swaps_the_sides()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = active_view;
        const qint32 width = sheet->page_width;
        const qint32 height = sheet->page_height;
        // The sheet must start as landscape, or the click on portrait would change nothing and no
        // step would be pushed.
        QVERIFY(width > height);
        dialog_answers answers;
        answers.then([](QDialog& d) {
            click_button(page_of(d).size_input->portrait_button);
            page_of(d).ok_button->click();
        });
        w->documents_page();
        QCOMPARE(sheet->undo_stack.count(), 1);
        QCOMPARE(sheet->page_width, height);
        QCOMPARE(sheet->page_height, width);
        undo_step(sheet);
        QCOMPARE(sheet->page_width, width);
        QCOMPARE(sheet->page_height, height);
    }

    // A page of no paper opens with no entry and its own size in both enabled inputs;
    // Ok unchanged pushes nothing.
    void a_page_of_no_paper()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = active_view;
        // Set directly on the sheet, without an undo step, so the stack is still empty when the
        // dialog opens.
        sheet->page_width = 300 * 3937;
        sheet->page_height = 200 * 3937;
        QCOMPARE(sheet->view_page_format_index(), 30);
        dialog_answers answers;
        answers.then([](QDialog& d) {
            layout_size* size = page_of(d).size_input;
            QCOMPARE(size->paper_combo->currentIndex(), -1);
            QVERIFY(size->width_input->edit->isEnabled() && size->height_input->edit->isEnabled());
            // The sizes must arrive exactly, 1181100 and 787400: a value rounded on its way
            // through an input could make the unchanged Ok look like a change.
            QCOMPARE(size->width_input->value, 300 * 3937);
            QCOMPARE(size->height_input->value, 200 * 3937);
            page_of(d).ok_button->click();
        });
        w->documents_page();
        QCOMPARE(answers.results, QList<int>({QDialog::Accepted}));
        QCOMPARE(sheet->undo_stack.count(), 0);
    }

    // Each keyboard button opens the picker for its own line edit; what it inserts is
    // the dialog's text on Ok.
    void the_keyboard_buttons()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_SCHEMATIC});
        myGraphicsView* sheet = active_view;
        const QStringList before = title_block(sheet);
        dialog_answers answers;
        QList<QLineEdit*> bound;
        // Answers one picker: notes the line edit it is bound to, inserts a character by double
        // click and closes with Escape, which does not take the inserted character back.
        const auto pick_mu = [&](QDialog& d) {
            auto& picker = static_cast<win_unicode_input&>(d);
            bound << picker.character_widget->target.data();
            QTest::mouseDClick(picker.character_widget, Qt::LeftButton, Qt::NoModifier, QPoint(36, 12));
            QTest::keyClick(&d, Qt::Key_Escape);
        };
        answers.then([&](QDialog& d) {
            win_page& page = page_of(d);
            for (QToolButton* b : {page.organization_button, page.title_button, page.doc_num_button, page.rev_button}) {
                QVERIFY(b->autoRaise() && !b->isCheckable());
                b->click();
            }
            // All four pickers have come and gone by now, as each click returns only after its
            // picker was answered; the list therefore holds the targets in click order.
            QCOMPARE(bound, QList<QLineEdit*>({page.organization_edit, page.title_edit, page.doc_num_edit,
                                               page.rev_edit}));
            page.ok_button->click();
        });
        // Queued after the page dialog's answer because the pickers open later, from inside it;
        // one is needed for each of the four buttons.
        for (int i = 0; i < 4; ++i) answers.then(pick_mu);
        w->documents_page();
        QCOMPARE(sheet->undo_stack.count(), 1);
        // Each text keeps its old content and gains one Greek small mu (U+03BC) at the end, all
        // four within the one step counted above.
        for (int i = 0; i < 4; ++i) QCOMPARE(sheet->title_texts[i]->text, before[i] + QChar(0x03BC));
    }

    // Only a project's sheet has the command: on a board it opens nothing.
    void only_on_sheets()
    {
        test_window w;
        open_project(w.window, {DOCUMENT_BOARD});
        dialog_answers answers;
        w->documents_page();
        // No answer is queued here; an empty list of titles shows that no dialog came up.
        QVERIFY(answers.titles.isEmpty());
    }
};

OSTREL_TEST_MAIN(test_win_page)
#include "test_win_page.moc"
