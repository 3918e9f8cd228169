// A placed gate of a schematic symbol, a footprint on the board, or the library part
// being edited in a symbol or footprint file. It lists its objects (the scene owns
// them); the view that holds the component owns it.
#pragma once

#include "model/live_counter.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

struct document_data;
struct pick_view;
struct object_data;

class myComponent
{
public:
    myComponent();

    QList<object_data*> objects;  // not owned; each has owner == this
    QString ungatedpins;          // "pin;net;pin;net..." pins outside the gates
    QString devices;              // "device;footprint;..." of a library symbol
    quint8 selected = 0;
    QRect bounds;                 // union of the objects' bounds
    QString alias;                // ident prefix, such as "R"
    QString name;                 // ident
    QString value;
    QString footprintlink;        // footprint file below the footprint library
    QStringList text_list;        // created empty, never filled
    quint8 pinnumbervisible = 1;
    quint8 pinnamevisible = 1;
    qint32 idstamp = 0;           // > 0 from the schematic, < 0 board only, 0 none
    myComponent* link = nullptr;  // the other side: gate <-> footprint
    // A footprint's pad nets, in pad order, when its part last left the schematics (the
    // unlinking clears them): they come back when the part does. While the footprint is
    // unlinked, a change of a pad's net (an update's undo or redo) is a change of these.
    QVector<qint32> unlinked_pad_nets;
    QPoint anchorpoint;
    qint32 partcount = 0;
    qint32 part = 0;              // gate number 1..partcount
    qint32 selection_slot = -1;   // its place in the view's selected_components (model/selection_list.h)

    OSTREL_COUNT_LIVE(myComponent);

    void append_object(object_data* object);
    QRect bounding_rect() const { return bounds; }
    void update_bounds();
    void move(qint32 dx, qint32 dy);           // with the object geometry
    // As object_data's: the first nonzero visible flag of its objects in the document.
    quint8 is_visible(const document_data* document) const;
    bool hit_test(qint32 x, qint32 y, const pick_view& view) const;   // with the pick test
    // The component and its objects, in the document's selection lists; never the
    // document's own library component.
    void set_selected(quint8 flag, document_data* document);

    int pin_count() const;
    int max_pin_number() const;
    int pad_count() const;
    int max_pad_number() const;
    object_data* find_pin(int number) const;
    object_data* find_pad(int number) const;
    // Called on the symbol side with the footprint's component.
    bool matches_footprint(const myComponent* footprint) const;

    // The pin numbers of ungatedpins (the items at even positions, empty items dropped).
    QList<int> ungated_pin_numbers() const;
};
