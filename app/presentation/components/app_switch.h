#pragma once

#include <QCheckBox>

namespace orvane {

// An on/off switch in the app's look: a rounded track, dark when on, with a white knob at its
// end; still a check box to everything that reads or clicks it.
class AppSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit AppSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the knob sits now, in the switch's own coordinates.
    QRectF knobRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace orvane
