#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

namespace kit {

struct Step {
    QString title;
    QIcon icon;
    QIcon doneIcon; // shown once the step is behind the current one; the icon when null
};

struct StepIndicatorStyle {
    QColor active{0x1E, 0x88, 0xE5}; // the current and the finished steps, and the line between them
    QColor onActive{Qt::white};      // icons on an active circle
    QColor inactive{0xBD, 0xBD, 0xBD};
    QColor text{Qt::black};
    QColor inactiveText{0x75, 0x75, 0x75};
    int circle = 40;
    int iconSize = 22;
    int lineWidth = 2;
};

// A horizontal row of numbered steps with icons and titles, joined by lines; steps run in the
// layout direction. The current step and those before it can be tapped (or reached with the arrow
// keys and chosen with Enter or Space); later steps cannot.
class StepIndicator : public QWidget {
    Q_OBJECT
public:
    explicit StepIndicator(QList<Step> steps = {}, QWidget* parent = nullptr);

    void setSteps(QList<Step> steps);
    int count() const { return int(steps_.size()); }
    int current() const { return current_; }
    // Clamped to the steps; emits currentChanged when it moves.
    void setCurrent(int index);
    void setStyle(const StepIndicatorStyle& style);

    // The circle of step index, in widget coordinates.
    QRect circleRect(int index) const;
    // The whole tappable area of step index (circle and title).
    QRect stepRect(int index) const;
    int focusedStep() const { return focused_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A reachable step was tapped or chosen; the caller decides whether to move there.
    void stepTapped(int index);
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int stepAt(const QPoint& pos) const;
    int titleTop() const;

    QList<Step> steps_;
    StepIndicatorStyle style_;
    int current_ = 0;
    int focused_ = -1;
    int pressed_ = -1;
    bool showFocus_ = false; // the focus ring shows only for keyboard use
};

} // namespace kit
