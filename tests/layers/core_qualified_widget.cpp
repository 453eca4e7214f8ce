// The same through Qt's common include folder: must not build either.
#include <QtWidgets/QLabel>

int layerProbeWidth(const QLabel& label) {
    return label.width();
}
