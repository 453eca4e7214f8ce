#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace orvane {

// One line of text cut with an ellipsis, aligned to the reading direction's start; a line break
// shows as a blank.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, QFont font, QColor color, QWidget* parent);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QColor color_;
};

} // namespace orvane
