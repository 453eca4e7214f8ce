/*
 * Builds the state box as a label that paints the theme's stateIconBox surface under its centred
 * picture, with no style sheet.
 */
#include "presentation/components/state_icon_box.h"

#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <QLabel>
#include <QPainter>

namespace orvane {

namespace {

// The picture centred on the theme's framed ground.
class StateIconBox : public QLabel {
public:
    explicit StateIconBox(QWidget* parent)
        : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            paintSurface(painter, QRectF(rect()), getLightTheme().styles.stateIconBox);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

QWidget* makeStateIconBox(kit::Glyph icon, const QColor& color, QWidget* parent) {
    auto* box = new StateIconBox(parent);
    box->setObjectName(QStringLiteral("stateIconBox"));
    box->setFixedSize(100, 100);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(kit::glyphPixmap(icon, 50, color));
    return box;
}

} // namespace orvane
