// The about box, which is also the start-up splash: with no main window yet it shows a
// growing logo and closes itself after 30 ticks; from the Help menu it rolls its texts
// under a fixed banner until the user presses Ok. Everything is painted by the timer
// into an off-screen canvas shown in a label; the dialog paints nothing itself.
#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QLabel;
class QPainter;

class win_help_about : public QDialog
{
    Q_OBJECT

public:
    win_help_about(QWidget* parent, Qt::WindowFlags flags);
    ~win_help_about() override;

    // One animation tick: what the 50 ms timer runs.
    void advance();

    static constexpr int canvas_width = 400;
    static constexpr int canvas_height = 470;
    static constexpr int splash_ticks = 30;
    static constexpr int tick_ms = 50;

    QLabel* picture_label = nullptr;
    quint8 logo_hold = 1; // the about box's logo stands still during the first ticks
    QColor brand_colour;  // pixel (1, 1) of the maker picture
    int tick_count = 0;
    QFont title_font;
    QFont heading_font;
    QFont text_font;
    QString title_text; // "Ostrel " and the version
    QPixmap product_picture;
    QPixmap logo_picture;
    QPixmap maker_picture;
    QPixmap canvas;
    QBasicTimer timer;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void draw_roll(QPainter& p, int c);
    void draw_banner(QPainter& p);
};

// Where the splash draws its logo at tick c (1 based): it grows from 212 x 122 at the
// first tick to 300 x 174 at the thirtieth, centred on (200, 232).
QRect splash_logo_rect(int c);
