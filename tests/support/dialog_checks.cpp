/*
 * Renders a widget to a picture file, then walks all its child widgets and collects layout faults
 * as text. The picture is written first, and a failed save becomes one more line of the result
 * instead of ending the check. Faults are joined by line breaks, so an empty string means a pass.
 */
#include "support/dialog_checks.h"

#include "support/fixtures.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace ostrel_test {

namespace {

QString describe(const QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), text.left(30));
}

// Inside a scroll area the viewport shows part of its contents on purpose.
bool scrolled(const QWidget* w, const QWidget* top)
{
    // The walk ends at the checked widget itself, so a scroll area around that one does not count.
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
    return false;
}

} // namespace

QString save_and_check_layout(QWidget& widget, const QString& file_name)
{
    QStringList problems;
    if (!widget.grab().save(artifact_path(file_name), "PNG")) problems << QStringLiteral("picture not saved");
    for (QWidget* w : widget.findChildren<QWidget*>()) {
        // isVisible() is false while any ancestor is hidden, so the widget must be shown first or
        // every child is skipped. A child window has screen coordinates and cannot be compared
        // with its parent.
        if (!w->isVisible() || w->isWindow() || scrolled(w, &widget)) continue;
        const QWidget* parent = w->parentWidget();
        if (parent && !parent->rect().contains(w->geometry()))
            problems << describe(w) + QStringLiteral(" leaves its parent");
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
            const QSize least = w->minimumSizeHint();
            if (w->width() < least.width() || w->height() < least.height())
                problems << describe(w) + QStringLiteral(" squeezed to %1 x %2 (needs %3 x %4)")
                                              .arg(w->width())
                                              .arg(w->height())
                                              .arg(least.width())
                                              .arg(least.height());
        }
    }
    return problems.join(QLatin1Char('\n'));
}

} // namespace ostrel_test
