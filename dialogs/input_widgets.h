// The widgets of an input layout (layout_length, layout_size, layout_font,
// layout_pad_via). The layout makes them without a parent: once a dialog installs the
// layout they become the dialog's children and go with it. Those that no dialog ever
// installed (an input built only to be read, a part its kind does not show) go with
// the layout.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class input_widgets
{
public:
    input_widgets() = default;
    input_widgets(const input_widgets&) = delete;
    input_widgets& operator=(const input_widgets&) = delete;
    ~input_widgets()
    {
        for (const QPointer<QWidget>& widget : widgets_)
            if (widget && !widget->parentWidget()) delete widget.data();
    }

    // Keeps the widget and hands it back.
    template <class W> W* keep(W* widget)
    {
        widgets_.append(widget);
        return widget;
    }

private:
    QList<QPointer<QWidget>> widgets_;
};
