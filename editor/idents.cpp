// Idents for new parts and numbers for new pins and pads. An ident (R3) is unique over
// every graphic document of the project, compared as exact text; a new one is the part's
// alias followed by the first free number from 1. Pins and partpins of a symbol share
// one number space, pads have their own.
#include "editor/clipboard.h"

#include "editor/editing_commands.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/object_data.h"
#include "model/scene.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

bool is_pin_kind(quint8 type)
{
    return type == OBJ_PIN || type == OBJ_PARTPIN;
}

// Every ident in use in the project, and with include_paste those of the paste buffer.
QSet<QString> used_idents(const editor_host& host, bool include_paste)
{
    QSet<QString> used;
    for (const myGraphicsView* v : host.graphic_views())
        for (const myComponent* c : v->components) used.insert(c->name);
    if (include_paste)
        for (const myComponent* c : qAsConst(paste_buffer.components)) used.insert(c->name);
    return used;
}

// The numbers of the view's scene's pins and partpins (pins) or pads, and with
// include_paste those of the paste buffer's free objects.
QSet<qint32> used_numbers(const myGraphicsView* view, bool pins, bool include_paste)
{
    QSet<qint32> used;
    const auto take = [&](const object_data* o) {
        if (pins ? is_pin_kind(o->type) : o->type == OBJ_PAD) used.insert(o->number);
    };
    if (view && view->scene)
        for (const object_data* o : view->scene->objects()) take(o);
    if (include_paste)
        for (const object_data* o : qAsConst(paste_buffer.objects)) take(o);
    return used;
}

qint32 first_number_not_in(const QSet<qint32>& used, qint32 from = 1)
{
    qint32 n = from;
    while (used.contains(n)) ++n;
    return n;
}

} // namespace

// --- Lookups ---

myComponent* myGraphicsView::view_find_component(const QString& name) const
{
    for (myComponent* c : components)
        if (c->name == name) return c;
    return nullptr;
}

myComponent* paste_find_component(const QString& name)
{
    for (myComponent* c : qAsConst(paste_buffer.components))
        if (c->name == name) return c;
    return nullptr;
}

object_data* paste_find_pin(qint32 number)
{
    for (object_data* o : qAsConst(paste_buffer.objects))
        if (is_pin_kind(o->type) && o->number == number) return o;
    return nullptr;
}

object_data* paste_find_pad(qint32 number)
{
    for (object_data* o : qAsConst(paste_buffer.objects))
        if (o->type == OBJ_PAD && o->number == number) return o;
    return nullptr;
}

myGraphicsView* find_view_with_ident(const editor_host& host, const QString& name, bool schematic)
{
    for (myGraphicsView* v : host.graphic_views())
        if (bool(v->is_schematic) == schematic && v->view_find_component(name)) return v;
    return nullptr;
}

// --- Searches ---

bool ident_is_free(const editor_host& host, const QString& name, bool include_paste)
{
    for (const myGraphicsView* v : host.graphic_views())
        if (v->view_find_component(name)) return false;
    return !include_paste || !paste_find_component(name);
}

QString first_free_ident(const editor_host& host, const QString& prefix, bool include_paste)
{
    // One look at every part, not one per number tried: a project of thousands of
    // parts has thousands of numbers taken.
    const QSet<QString> used = used_idents(host, include_paste);
    for (qint64 n = 1;; ++n) {
        const QString ident = prefix + QString::number(n);
        if (!used.contains(ident)) return ident;
    }
}

int first_free_pin_number(const myGraphicsView* view, bool include_paste)
{
    return first_number_not_in(used_numbers(view, true, include_paste));
}

int first_free_pad_number(const myGraphicsView* view, bool include_paste)
{
    return first_number_not_in(used_numbers(view, false, include_paste));
}

// --- The paste buffer renumbered ---

namespace {

// For the aliases of the paste buffer's parts, the numbers n whose ident alias + n is
// taken. An ident is the text of its alias and the decimal number, so each ident is
// read once, as a number behind one of the aliases, instead of every ident going into
// a set of texts that each try is looked up in: on a board of forty thousand parts
// that set cost more than the whole drop of a paste.
class taken_numbers
{
public:
    // Numbers above the bound are never asked for.
    taken_numbers(const QStringList& aliases, qint64 bound) : aliases_(aliases), bound_(bound)
    {
        taken_.resize(size_t(aliases.size()));
        for (int a = 0; a < aliases.size(); ++a) {
            const int length = aliases.at(a).size();
            if (length >= int(by_length_.size())) by_length_.resize(size_t(length) + 1);
            by_length_[size_t(length)].push_back(a);
        }
    }

    // Counts the ident for every alias it is alias + n of (R11 is R + 11 and R1 + 1).
    void note(const QString& ident)
    {
        const int length = ident.size();
        int digits = 0;
        while (digits < length && is_decimal(ident.at(length - 1 - digits))) ++digits;
        for (int a_length = length - digits; a_length < length; ++a_length) {
            // Decimal numbers have no leading zero; more digits than a bound can have
            // name no number asked for.
            if (a_length >= int(by_length_.size()) || ident.at(a_length) == QLatin1Char('0')) continue;
            if (length - a_length > 18) continue;
            qint64 n = 0;
            for (int i = a_length; i < length; ++i) n = n * 10 + (ident.at(i).unicode() - '0');
            if (n > bound_) continue;
            for (int a : by_length_[size_t(a_length)])
                if (ident.startsWith(aliases_.at(a))) {
                    std::vector<char>& taken = taken_[size_t(a)];
                    if (taken.size() <= size_t(n)) taken.resize(size_t(n) + 1, 0);
                    taken[size_t(n)] = 1;
                }
        }
    }

    bool taken(int alias, qint64 n) const
    {
        const std::vector<char>& t = taken_[size_t(alias)];
        return size_t(n) < t.size() && t[size_t(n)];
    }

private:
    static bool is_decimal(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    QStringList aliases_;
    qint64 bound_;
    std::vector<std::vector<int>> by_length_; // alias indexes by the alias's length
    std::vector<std::vector<char>> taken_;    // per alias, by number
};

} // namespace

void paste_renumber(const myGraphicsView* view)
{
    if (view->file_kind() == FILE_PROJECT) {
        // Emptied first, so that the copies do not keep each other from their old idents.
        for (myComponent* c : qAsConst(paste_buffer.components)) c->name.clear();
        // What first_free_ident gives each part in turn, with the parts before it counted:
        // the taken idents only grow, so the search of an alias goes on where it stopped.
        QStringList aliases;
        QHash<QString, int> alias_index;
        qint64 idents = paste_buffer.components.size();
        for (const myComponent* c : qAsConst(paste_buffer.components))
            if (!alias_index.contains(c->alias)) {
                alias_index.insert(c->alias, aliases.size());
                aliases.append(c->alias);
            }
        for (const myGraphicsView* v : view->host->graphic_views()) idents += v->components.size();
        // An alias's search passes at most every ident taken.
        taken_numbers taken(aliases, idents + 1);
        for (const myGraphicsView* v : view->host->graphic_views())
            for (const myComponent* c : v->components) taken.note(c->name);
        std::vector<qint64> next_of_alias(size_t(aliases.size()), 1);
        for (myComponent* c : qAsConst(paste_buffer.components)) {
            const int a = alias_index.value(c->alias);
            qint64 n = next_of_alias[size_t(a)];
            while (taken.taken(a, n)) ++n;
            c->name = c->alias + QString::number(n);
            taken.note(c->name);
            next_of_alias[size_t(a)] = n + 1;
            // The ident label shows the new text, which may be longer or shorter.
            for (object_data* o : qAsConst(c->objects))
                if (o->type == OBJ_IDENT) o->update_bounds(view, view->file_kind());
            c->update_bounds();
        }
        return;
    }
    for (object_data* o : qAsConst(paste_buffer.objects))
        if (is_pin_kind(o->type) || o->type == OBJ_PAD) o->number = 0;
    QSet<qint32> pins = used_numbers(view, true, false);
    QSet<qint32> pads = used_numbers(view, false, false);
    qint32 next_pin = 1;
    qint32 next_pad = 1;
    for (object_data* o : qAsConst(paste_buffer.objects)) {
        if (is_pin_kind(o->type)) {
            o->number = next_pin = first_number_not_in(pins, next_pin);
            pins.insert(o->number);
        } else if (o->type == OBJ_PAD) {
            o->number = next_pad = first_number_not_in(pads, next_pad);
            pads.insert(o->number);
        }
    }
}
