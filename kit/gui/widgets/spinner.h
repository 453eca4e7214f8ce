#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace kit {

// An indeterminate circular progress indicator: a rotating arc. It animates only while visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr, int diameter = 36, int strokeWidth = 4);
    void setColor(const QColor& color);
    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer timer_;
    QColor color_{0x1E, 0x88, 0xE5};
    int angle_ = 0;
    int diameter_;
    int stroke_;
};

} // namespace kit
