// The two reports about connections: the update report of the netlist update, and the
// pins of the current sheet that no wire joins to another component ("Report NC").
#include "model/reports.h"

#include "app/globals.h"
#include "app/message_box.h"
#include "app/win_main.h"
#include "editor/view.h"
#include "model/component.h"
#include "model/netlist.h"
#include "model/node_data.h"
#include "model/object_data.h"
#include "model/ratsnest.h"
#include "model/scene.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QVector>

#include <algorithm>

// --- win_report ---

win_report::win_report(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(tr("Report"));
    setModal(true);
    QGridLayout* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(8, 8, 8, 8);

    message_list = new QListWidget(this);
    message_list->setSelectionMode(QAbstractItemView::SingleSelection);
    message_list->setIconSize(QSize(24, 22));
    message_list->setFocusPolicy(Qt::NoFocus);
    message_list->setFixedHeight(300);
    totals_label = new QLabel(this);
    ratsnest_label = new QLabel(this);
    grid->addWidget(message_list, 0, 0);
    grid->addWidget(totals_label, 2, 0);
    grid->addWidget(ratsnest_label, 3, 0);
    grid->addLayout(button_row(), 4, 0);
}

QLayout* win_report::button_row()
{
    QHBoxLayout* row = new QHBoxLayout;
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    QPushButton* ok = new QPushButton(tr("Ok"), this);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
    return row;
}

void win_report::add_line(const QString& text, char letter)
{
    // An update of thousands of parts reports a line for each of them. So one icon of
    // each kind serves all the lines (an icon made from its file reads and decodes the
    // picture again), and a line is made whole before it joins the list (an item made
    // in the list looks for itself among all the lines for each of its values).
    const auto append = [this](const QIcon& icon, const QString& line) {
        message_list->addItem(new QListWidgetItem(icon, line));
    };
    if (letter == 'E') {
        if (error_icon.isNull()) error_icon = QIcon(QStringLiteral(":/Resources/error.png"));
        append(error_icon, text);
        ++error_count;
    } else if (letter == 'W') {
        if (warning_icon.isNull()) warning_icon = QIcon(QStringLiteral(":/Resources/warning.png"));
        append(warning_icon, text);
        ++warning_count;
    }
}

void win_report::write_summary()
{
    pad_count = 0;
    via_count = 0;
    // Pads per net, over the nets actually present in ascending order: a stored net may
    // be any number. A net of one pad is no net and needs no connection.
    QMap<qint32, qint32> pads_of_net;
    if (active_view && active_scene) {
        for (const object_data* o : active_scene->objects()) {
            pad_count += o->type == OBJ_PAD;
            via_count += o->type == OBJ_VIA;
        }
        for (const node_data* n : active_view->nodes)
            if (n->terminal && n->terminal->type == OBJ_PAD && n->net_id >= 1) ++pads_of_net[n->net_id];
    }
    qint32 nets = 0;
    qint32 connections = 0;
    for (const qint32 k : pads_of_net) {
        if (k < 2) continue;
        ++nets;
        connections += k - 1;
    }
    active_count = qint32(ratsnest.size());
    wired_count = connections - active_count;

    totals_label->setText(tr("%n Pad(s)", nullptr, pad_count) + QStringLiteral(", ") +
                          tr("%n Via(s)", nullptr, via_count) + QStringLiteral(", ") +
                          tr("%n Net(s)", nullptr, nets));
    ratsnest_label->setText(tr("%n Active Ratsnest(s)", nullptr, active_count) + QStringLiteral(", ") +
                            tr("%n Wired Ratsnest(s)", nullptr, wired_count));

    if (message_list->count() == 0)
        message_list->insertItem(0, new QListWidgetItem(QIcon(QStringLiteral(":/Resources/information.png")),
                                                        tr("Netlist updated successfully")));
    message_list->addItem(QStringLiteral("-------------------------"));
    message_list->addItem(tr("%n Warning(s)", nullptr, warning_count) + QStringLiteral(", ") +
                          tr("%n Error(s)", nullptr, error_count));
    message_list->scrollToBottom();
    QApplication::restoreOverrideCursor();
}

// --- Report NC ---

namespace {

// The numbers from 0 up that the component has as a pin, partpin or ungated pin, each
// once, ascending. A stored number may be anything up to 2^31 - 1, so the numbers that
// exist are walked, never every number up to the highest.
QVector<qint32> examined_pin_numbers(const myComponent* c)
{
    QVector<qint32> numbers;
    for (const object_data* o : c->objects)
        if ((o->type == OBJ_PIN || o->type == OBJ_PARTPIN) && o->number >= 0) numbers.append(o->number);
    for (const int n : c->ungated_pin_numbers())
        if (n >= 0) numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

} // namespace

void win_main::documents_report()
{
    myGraphicsView* const view = active_view;
    if (!view || !view->is_schematic) return;
    compute_netlist();

    // The net of each pin (its last entry), and the pins of components on each net.
    struct pin_key
    {
        const myComponent* component;
        qint32 number;
        bool operator==(const pin_key& o) const { return component == o.component && number == o.number; }
    };
    QHash<QPair<const myComponent*, qint32>, qint32> net_of_pin;
    QHash<qint32, QVector<pin_key>> pins_of_net;
    for (const netlist_entry& e : netlist) {
        if (!e.component) continue; // ports and power symbols join no component
        net_of_pin.insert(qMakePair(static_cast<const myComponent*>(e.component), e.number), e.net_id);
        pins_of_net[e.net_id].append({e.component, e.number});
    }

    QStringList lines;
    for (const myComponent* c : view->components) {
        QStringList open;
        for (const qint32 number : examined_pin_numbers(c)) {
            const auto found = net_of_pin.constFind(qMakePair(c, number));
            // A number of this gate without an entry is a pin of a sister gate (the
            // partpins every gate carries): that gate reports it, where it stands.
            if (found == net_of_pin.constEnd()) continue;
            bool connected = false;
            const pin_key self{c, number};
            for (const pin_key& other : pins_of_net.value(found.value()))
                if (!(other == self)) {
                    connected = true;
                    break;
                }
            if (!connected) open.append(QString::number(number));
        }
        if (!open.isEmpty())
            lines.append(c->name + QStringLiteral(" (") + open.join(QLatin1Char(',')) +
                         QStringLiteral(")\n"));
    }
    std::sort(lines.begin(), lines.end());

    QString message = view->name + QStringLiteral("\n\n");
    if (lines.isEmpty())
        message += tr("All pins connected.");
    else
        message += tr("Not connected pins:") + QLatin1Char('\n') + lines.join(QString());
    message_warning(this, tr("Report NC"), message);
}
