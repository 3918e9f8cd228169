/*
 * Paints an animation frame by frame into an off-screen pixmap and hands each finished frame to a
 * label. The constructor loads fonts and pictures and starts the timer; from then on timerEvent
 * calls advance, which raises tick_count and derives the positions of the moving parts from it.
 * Whether dialogs_host has a main window decides between the splash and the endless roll, both for
 * the Ok button and at each tick. The banner is painted last, so the rolling logo and texts
 * disappear beneath it.
 */
#include "dialogs/win_about.h"

#include "dialogs/dialog_host.h"
#include "dialogs/dialog_runner.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

enum roll_font : quint8 { HEADING, TEXT };

// A line stands at y = base - tick, so it climbs one pixel per tick: base 414 is at y 314 on tick
// 100.
struct roll_line
{
    int base; // canvas y of the line's top while the roll stands at tick 0
    roll_font font;
    const char* text;
    bool translated; // names in the credits are not translated
};

// Marks a literal for the translation tools and leaves it as it is; the lookup happens in
// draw_roll through tr, whose context is the class name given here.
#define TR(text) QT_TRANSLATE_NOOP("win_help_about", text)

// The title (base 384) is drawn from title_text; the credits start at 764 and are
// drawn only after the first 200 ticks, when they are still below the canvas.
const roll_line roll_lines[] = {
    {414, TEXT, TR("Ostrel Circuit Board Designer"), true},
    {434, TEXT, TR("known for short as"), true},
    {454, TEXT, TR("Ostrel"), true},
    {554, HEADING, TR("Free to use, at your own risk"), true},
    {584, TEXT, TR("Ostrel comes without warranty of any kind,"), true},
    {604, TEXT, TR("express or implied. Check every design"), true},
    {624, TEXT, TR("before it goes to the board maker: its"), true},
    {644, TEXT, TR("authors accept no liability for any loss"), true},
    {664, TEXT, TR("or damage that comes from its use."), true},
};

// With a canvas 470 high, the first line, at base 764, comes in at about tick 294, well after
// drawing of the credits begins at tick 201.
const roll_line credit_lines[] = {
    {764, HEADING, TR("Icons"), true},
    {794, TEXT, "Silk icon set by Mark James", false},
    {814, TEXT, "www.famfamfam.com/lab/icons/silk", false},
    {834, TEXT, "Creative Commons Attribution 2.5 / 3.0", false},
    {854, TEXT, "(the others drawn for Ostrel)", false},
    {894, HEADING, TR("Built with"), true},
    {924, TEXT, "Qt 5", false},
    {944, TEXT, "The Qt Company and the Qt Project", false},
    {974, TEXT, "GCC, CMake and Debian", false},
    {1084, HEADING, TR("Design and programming"), true},
    {1114, TEXT, "The Ostrel developers", false},
    {1314, HEADING, TR("Thanks"), true},
    {1344, TEXT, TR("to everyone who draws boards with it"), true},
};

#undef TR

constexpr int roll_title_base = 384;
constexpr int credits_after = 200; // ticks
constexpr int second_logo_after = 1100;
constexpr int roll_length = 1285; // the counter goes back to 0 after this tick

QFont arial(int pixels, int weight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

QRect splash_logo_rect(int c)
{
    // The half width and half height are truncated first and doubled afterwards, which keeps the
    // centre exact. At tick 1, i is 71, t is 106 and u is 61, hence 212 x 122.
    const int i = c + 70;
    const int t = 150 * i / 100;
    const int u = 87 * i / 100;
    return QRect(200 - t, 232 - u, 2 * t, 2 * u);
}

win_help_about::win_help_about(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    logo_hold = 1;
    tick_count = 0;
    title_font = arial(20, 75);
    heading_font = arial(16, 75);
    text_font = arial(14, QFont::Normal);
    title_text = QStringLiteral("Ostrel ") + dialogs_host().version_text();
    product_picture = QPixmap(QStringLiteral(":/Resources/ostrel.png"));
    logo_picture = QPixmap(QStringLiteral(":/Resources/ostrel_logo.png"));
    maker_picture = QPixmap(QStringLiteral(":/Resources/varno.png"));
    // The maker picture must be loaded by now. Taking the colour from its corner lets the banner
    // behind it match the picture.
    brand_colour = maker_picture.toImage().pixelColor(1, 1);
    // A new pixmap has undefined contents; the label gets it after the first tick has filled it.
    canvas = QPixmap(canvas_width, canvas_height);

    setWindowTitle(tr("About"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    picture_label = new QLabel(this);
    picture_label->setFixedSize(canvas_width, canvas_height);
    layout->addWidget(picture_label);

    // The splash runs before the main window exists and closes itself: no button.
    if (dialogs_host().window()) {
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(6);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->addStretch();
        auto* ok = new QPushButton(tr("Ok"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(ok);
        buttons->addStretch();
        layout->addLayout(buttons);
    }

    QPalette palette = this->palette();
    const QColor background = brand_colour.darker(150);
    // The three colour groups are set alike, so the background keeps its colour when the dialog
    // loses the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);

    // At 50 ms per tick the splash takes 1.5 seconds, and one round of the roll, 1286 ticks, about
    // 64.
    timer.start(tick_ms, this);
}

win_help_about::~win_help_about()
{
    if (timer.isActive()) timer.stop();
}

void win_help_about::timerEvent(QTimerEvent* event)
{
    // Timers other than the animation's go to the base class and do not move the roll.
    if (event->timerId() != timer.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    advance();
}

void win_help_about::advance()
{
    const int c = ++tick_count;
    QPainter p(&canvas);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The canvas keeps the previous frame, so it is wiped before anything is drawn.
    p.fillRect(QRect(0, 0, canvas_width, canvas_height), Qt::white);

    if (!dialogs_host().window()) {
        // The thirtieth tick still draws its frame; the dialog closes when the loop
        // sees the result.
        if (c >= splash_ticks) accept();
        p.drawPixmap(splash_logo_rect(c), logo_picture, QRect(0, 0, 300, 175));
    } else {
        // The logo rests at y 144 through tick 19; at tick 20 the moving formula gives 164 - 20,
        // again 144, so it sets off smoothly. Clearing logo_hold limits this rest to the first
        // round.
        if (c < 20 && logo_hold) {
            p.drawPixmap(50, 144, logo_picture);
        } else {
            logo_hold = 0;
            p.drawPixmap(50, 164 - c, logo_picture);
        }
        draw_roll(p, c);
        // This second logo ends the round at tick 1286 with y 164, and the next tick, 1, puts the
        // first logo at 163. The last credit is then at y 58, hidden by the top banner, so the
        // reset cuts off no visible text.
        if (c > second_logo_after) p.drawPixmap(50, 1450 - c, logo_picture);
        // Back to the start: the logo now continues from 164 - c without a jump.
        if (c > roll_length) tick_count = 0;
    }

    draw_banner(p);
    // The painter has to release the canvas before the label takes its copy.
    p.end();
    picture_label->setPixmap(canvas);
}

void win_help_about::draw_roll(QPainter& p, int c)
{
    p.setPen(Qt::black);
    auto line = [&](int base, const QFont& font, const QString& text) {
        p.setFont(font);
        p.drawText(QRect(0, base - c, canvas_width, canvas_height), Qt::AlignHCenter | Qt::AlignTop, text);
    };
    line(roll_title_base, heading_font, title_text);
    for (const roll_line& r : roll_lines)
        line(r.base, r.font == HEADING ? heading_font : text_font,
             r.translated ? tr(r.text) : QString::fromLatin1(r.text));
    if (c <= credits_after) return;
    for (const roll_line& r : credit_lines)
        line(r.base, r.font == HEADING ? heading_font : text_font,
             r.translated ? tr(r.text) : QString::fromLatin1(r.text));
}

void win_help_about::draw_banner(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brand_colour);
    // The two slanted edges run parallel and leave a band 209 pixels high for the roll: from y 195
    // to 404 at the left, from 95 to 304 at the right.
    const QPoint top[] = {{0, 0}, {0, 195}, {400, 95}, {400, 0}};
    const QPoint bottom[] = {{400, 470}, {400, 304}, {0, 404}, {0, 470}};
    p.drawPolygon(top, 4);
    p.drawPolygon(bottom, 4);
    p.drawPixmap(0, 5, product_picture);
    p.drawPixmap(181, 359, maker_picture);
    p.setPen(Qt::white);
    p.setFont(title_font);
    p.drawText(QRect(QPoint(15, 100), QPoint(414, 159)), Qt::AlignLeft, title_text);
    p.setFont(heading_font);
    p.drawText(QRect(QPoint(15, 420), QPoint(414, 479)), Qt::AlignLeft, QStringLiteral("Made by"));
}
