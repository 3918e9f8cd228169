#include "app/zoom_box.h"

#include "app/globals.h"
#include "editor/view.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>

#include <iterator>

namespace {

constexpr double units_per_inch = 100000.0; // the length unit is 1e-5 inch

// What an entry of the list does, kept in its user data.
enum zoom_entry : int {
    ZOOM_ALL_OBJECTS = 100,
    ZOOM_SELECTED_OBJECTS = 101,
    ZOOM_PAGE = 102,
    ZOOM_PAGE_WIDTH = 103,
    ZOOM_PAGE_HEIGHT = 104,
    ZOOM_BOARD = 105,
    ZOOM_BOARD_WIDTH = 106,
    ZOOM_BOARD_HEIGHT = 107,
    ZOOM_FIRST_PRESET = 108,
};

struct zoom_preset
{
    const char* text;
    double multiplier;
};
const zoom_preset zoom_presets[] = {
    {"10%", 0.1}, {"25%", 0.25}, {"50%", 0.5}, {"75%", 0.75}, {"100%", 1.0}, {"200%", 2.0}, {"400%", 4.0},
};

} // namespace

Zoom::Zoom(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::InsertAtBottom);
    setMaxVisibleItems(20);
    setCompleter(nullptr);
    // The keyboard comes only with a click into the box, so that a percentage can be
    // typed; Tab and the wheel leave it with the view.
    setFocusPolicy(Qt::ClickFocus);
    clearFocus();

    text_all_objects = tr("All Objects");
    text_selected_objects = tr("Selected Objects");
    text_page = tr("Page");
    text_page_width = tr("Page Width");
    text_page_height = tr("Page Height");
    text_board = tr("Board");
    text_board_width = tr("Board Width");
    text_board_height = tr("Board Height");
    // Life size: an inch of the document (100000 units) covers an inch of the screen.
    const QScreen* s = screen();
    scale_100 = (s ? s->physicalDotsPerInchX() : 96.0) / units_per_inch;
    if (!(scale_100 > 0)) scale_100 = 96.0 / units_per_inch;

    connect(this, QOverload<int>::of(&QComboBox::activated), this, &Zoom::zoom_change);

    // Until the first press rebuilds it, the list carries no actions: choosing an
    // entry only refreshes the percentage.
    addItem(QString());
    for (const QString* t : {&text_all_objects, &text_selected_objects, &text_page, &text_page_width,
                             &text_page_height, &text_board, &text_board_width, &text_board_height})
        addItem(*t);

    // Digits only: the "%" the box shows is removed before typing.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\d{1,7})")), this));
}

void Zoom::zoom_show_percent()
{
    if (!active_view || !(scale_100 > 0)) return;
    const double percent = active_view->view_scale() * 100.0 / scale_100;
    const QString text = QString::number(percent, 'f', 0) + QLatin1Char('%');
    if (currentText() != text) setEditText(text);
    // The hidden part preview never takes the keyboard.
    if (!active_view->is_preview) active_view->setFocus();
}

void Zoom::mousePressEvent(QMouseEvent* event)
{
    const QString shown = currentText();
    clear();
    addItem(text_all_objects, int(ZOOM_ALL_OBJECTS));
    addItem(text_selected_objects, int(ZOOM_SELECTED_OBJECTS));
    if (file_type == FILE_PROJECT && active_view) {
        if (active_view->is_schematic) {
            addItem(text_page, int(ZOOM_PAGE));
            addItem(text_page_width, int(ZOOM_PAGE_WIDTH));
            addItem(text_page_height, int(ZOOM_PAGE_HEIGHT));
        } else {
            addItem(text_board, int(ZOOM_BOARD));
            addItem(text_board_width, int(ZOOM_BOARD_WIDTH));
            addItem(text_board_height, int(ZOOM_BOARD_HEIGHT));
        }
    }
    int data = ZOOM_FIRST_PRESET;
    for (const zoom_preset& p : zoom_presets) addItem(QString::fromLatin1(p.text), data++);
    setEditText(shown);
    QComboBox::mousePressEvent(event);
}

void Zoom::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // The box shows "123%", which its digits-only validator would not let a typed digit
    // join: the whole text is selected, so that what the user types replaces it. After
    // the click that brought the focus has placed the cursor.
    if (event->reason() == Qt::MouseFocusReason && lineEdit())
        QTimer::singleShot(0, lineEdit(), &QLineEdit::selectAll);
}

void Zoom::zoom_change(int indice)
{
    if (!active_view) return;
    myGraphicsView* const view = active_view;
    const QVariant data = itemData(indice);
    if (!data.isValid()) {
        QString text = currentText();
        if (text.endsWith(QLatin1Char('%'))) text.chop(1);
        bool ok = false;
        const int percent = text.toInt(&ok);
        // Only the plain decimal form counts: no sign, no leading zeros, no blanks.
        if (ok && QString::number(percent) == text)
            view->view_set_scale(percent / 100.0 * scale_100 / view->view_scale());
        zoom_show_percent();
        return;
    }
    const int action = data.toInt();
    switch (action) {
    case ZOOM_ALL_OBJECTS:
        view->view_zoom_all();
        return;
    case ZOOM_SELECTED_OBJECTS:
        view->view_zoom_selection();
        return;
    case ZOOM_PAGE:
    case ZOOM_BOARD:
        view->view_zoom_page();
        return;
    case ZOOM_PAGE_WIDTH:
    case ZOOM_BOARD_WIDTH:
        view->view_zoom_page_width();
        return;
    case ZOOM_PAGE_HEIGHT:
    case ZOOM_BOARD_HEIGHT:
        view->view_zoom_page_height();
        return;
    default:
        break;
    }
    const int preset = action - ZOOM_FIRST_PRESET;
    if (preset < 0 || preset >= int(std::size(zoom_presets))) return;
    // The box keeps the preset's text even where the view stops short of it; the
    // keyboard goes back to the view as after any other entry.
    view->view_set_scale(scale_100 * zoom_presets[preset].multiplier / view->view_scale());
    if (!view->is_preview) view->setFocus();
}
