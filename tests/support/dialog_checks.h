// A dialog's picture for people to look at, and the faults of its layout that a test
// can see without them: widgets cut off by their parent, and texts squeezed below the
// size they need.
#pragma once

#include <QString>

class QWidget;

namespace ostrel_test {

// Saves the widget's picture under the artifact folder (as PNG) and gives one line per
// visible widget that leaves its parent's area, or a label or button narrower or lower
// than its minimum size hint; empty when there is none.
QString save_and_check_layout(QWidget& widget, const QString& file_name);

} // namespace ostrel_test
