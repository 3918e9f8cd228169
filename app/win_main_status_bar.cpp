// The status bar's widgets. They are built disabled and mostly hidden; opening a file
// enables them and each document change shows the ones its kind uses.
#include "app/globals.h"
#include "app/tables.h"
#include "app/win_main.h"
#include "editor/zoom_box.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

namespace {

QToolButton* settings_button(QWidget* parent, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setIcon(QIcon(QStringLiteral(":/Resources/") + QLatin1String(icon)));
    button->setEnabled(false);
    return button;
}

} // namespace

void win_main::create_status_bar()
{
    status_bar = statusBar();
    status_bar->setFixedHeight(25);

    // Permanent widgets stand at the right end, in the order they are added.
    layer_combo = new QComboBox(status_bar);
    layer_combo->setFocusPolicy(Qt::NoFocus);
    layer_combo->hide();
    status_bar->addPermanentWidget(layer_combo);
    connect(layer_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &win_main::sb_layer_changed);

    grid_button = settings_button(status_bar, "grid.png");
    status_bar->addPermanentWidget(grid_button);
    connect(grid_button, &QToolButton::pressed, this, &win_main::sb_grid_pressed);

    style_button = settings_button(status_bar, "style_edit.png");
    status_bar->addPermanentWidget(style_button);
    connect(style_button, &QToolButton::pressed, this, &win_main::sb_style_pressed);

    zoom_box = new Zoom(this);
    zoom_box->setEnabled(false);
    status_bar->addPermanentWidget(zoom_box);

    for (QLabel*& label : coordinate_labels) {
        label = new QLabel(status_bar);
        label->setFixedWidth(125);
        label->setFrameShape(QFrame::StyledPanel);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMargin(0);
        status_bar->addPermanentWidget(label);
    }

    unit_combo = new QComboBox(status_bar);
    for (const unit_entry& unit : unit_table) unit_combo->addItem(unit.name);
    unit_combo->setCurrentIndex(measure_unit);
    unit_combo->setEnabled(false);
    status_bar->addPermanentWidget(unit_combo);
    // activated, not currentIndexChanged: only the user's choice counts, also of the
    // unit already shown.
    connect(unit_combo, QOverload<int>::of(&QComboBox::activated), this, &win_main::sb_um_change);
}
