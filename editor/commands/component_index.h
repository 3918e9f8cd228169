// Where the components of the open documents are listed, for the links between gates
// and footprints that the commands keep (editor/commands/command_frame.cpp).
//
// Each command that takes components out or brings them back asks which documents list
// a component and which components share a part (an idstamp). Walking every document
// for that would make a step of n such commands (an update adding n footprints, its
// undo) cost n times the documents. The index answers by look-up instead: it is built
// with one walk of the documents when a step of an undo stack first asks, the command
// frame keeps it up to date as its commands list and unlist components, and it is
// dropped when the step ends (any undo stack's index changes, a view goes). Between
// steps anyone may change the documents (the file reader, the tests' fixtures); within
// a step only commands do.
//
// Components are named by pointer only until they are known to be listed: a command
// may remember one that has left every document and been deleted since.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

#include <vector>

class myComponent;
class myGraphicsView;

namespace commands {

class component_index
{
public:
    // The index of the step under way on the view (the current document), built when
    // needed over the documents of the view's host.
    static component_index& current(myGraphicsView* active);
    // Dropped: the next question builds it again.
    static void forget();

    // Listed in a document of the open file, or in the current one (which the tests may
    // build on its own): the documents that links may lead into.
    bool is_listed(const myComponent* component) const;
    // The document whose list holds the component, null when none does.
    myGraphicsView* view_of(const myComponent* component) const;
    // The components of the idstamp listed in the documents given, in their order and
    // each document's list order: what a walk of those documents would meet.
    QVector<myComponent*> of_part(qint32 idstamp, const QList<myGraphicsView*>& views) const;
    // The same over the documents that links may lead into, in the order of the open
    // file's documents and then the current one.
    QVector<myComponent*> listed_of_part(qint32 idstamp) const;
    // Sorts components listed in those documents into that order.
    void sort_listed(QVector<myComponent*>& components) const;

    // What the command frame tells it as it changes the component list of a document:
    // appended at the end, inserted before its end, taken out. Nothing to do while no
    // index is built; the next one reads the lists as they are.
    static void note_appended(myGraphicsView* view, myComponent* component);
    static void note_inserted(myGraphicsView* view, myComponent* component);
    static void note_removed(myComponent* component);

private:
    // Where a component is listed: its document, the idstamp it is filed under, and a
    // number that grows along each document's list (a walk of the documents gives the
    // numbers; one appended since gets the next).
    struct place
    {
        myGraphicsView* view = nullptr;
        qint32 idstamp = 0;
        qint64 order = 0;
    };
    struct filed
    {
        const myComponent* component;
        place at;
    };

    bool holds(myGraphicsView* active) const;
    void build(myGraphicsView* active);
    QList<myGraphicsView*> linkable_views() const;
    const place* find(const myComponent* component) const;
    qint64 order_in(myGraphicsView* view, const myComponent* component) const;
    // Sorts by the documents' places in views (the others after them) and list order.
    void sort_by(QVector<myComponent*>& components, const QList<myGraphicsView*>& views) const;
    void appended(myGraphicsView* view, myComponent* component);
    void removed(myComponent* component);

    bool built = false;
    // What the index was built for: a change of these between steps makes it stale.
    myGraphicsView* built_active = nullptr;
    myGraphicsView* built_board = nullptr;
    QList<myGraphicsView*> built_views;
    QList<myGraphicsView*> built_sheets;
    QVector<myGraphicsView*> covered;
    QHash<const myGraphicsView*, int> counts; // components listed by each covered view
    // What the walk found, sorted by component and by idstamp: two flat tables, made
    // in one sort each.
    std::vector<filed> by_component;
    std::vector<filed> by_part;
    // What the step changed since: components listed anew, components taken out of
    // the tables, and the documents into whose lists a component was inserted rather
    // than appended (their order is read from the lists again when asked for).
    QHash<const myComponent*, place> added;
    QMultiHash<qint32, myComponent*> added_parts;
    QSet<const myComponent*> taken;
    qint64 next_order = 0;
    mutable QHash<const myGraphicsView*, QHash<const myComponent*, qint64>> reordered;
};

} // namespace commands
