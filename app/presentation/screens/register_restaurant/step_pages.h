#pragma once

#include <QList>
#include <QWidget>

class QVariantAnimation;

namespace orvane {

// The step pages side by side, one showing at a time, moved between (not swiped) in the
// reading direction. The position is fractional while a move runs.
class StepPages : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMoveMs = 300;
    explicit StepPages(QWidget* parent = nullptr);
    void addPage(QWidget* page);
    int count() const { return int(pages_.size()); }
    qreal position() const { return position_; }
    bool isMoving() const;
    // Slides to page index (ease in and out).
    void animateTo(int index);

signals:
    void positionChanged(qreal position);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void place();

    QList<QWidget*> pages_;
    qreal position_ = 0;
    QVariantAnimation* move_ = nullptr;
};

} // namespace orvane
