// A core file that reaches for a widget: must not build.
#include <QWidget>

int layerProbeWidth(const QWidget& widget) {
    return widget.width();
}
