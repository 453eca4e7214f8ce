#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVariantAnimation;

namespace orvane {

// The change of the card a stack shows, cross-faded: the card that leaves is drawn over the one
// that comes and fades out (ease in) while the new one shows through it (ease out). The picture
// of the old card lives in a layer over the stack, removed when the fade ends.
class CardFade : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 250;

    // Shows the card at index, fading from the one shown; fit runs once it is current, before the
    // new card is laid out. A fade under way ends at once.
    static void switchTo(QStackedWidget* stack, int index, const std::function<void()>& fit = {});

    // How much of the old card shows now, from 1 to 0.
    qreal opacity() const { return opacity_; }
    QVariantAnimation* animation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardFade(QStackedWidget* stack, QPixmap leaving);

    QPixmap leaving_;
    qreal opacity_ = 1;
    QVariantAnimation* animation_;
};

} // namespace orvane
