#pragma once

#include "domain/lottary/lottary.h"

#include "presentation/components/surface_box.h"

#include <QColor>

#include <functional>

class QLayout;
class QProgressBar;
class QToolButton;

namespace orvane {

// One lottery of the list: title, status chip and delete button; the food with its price; the
// period; the joiners as "limit / count" over a bar of how full it is.
class LotteryCard : public SurfaceBox {
    Q_OBJECT
public:
    LotteryCard(const Lottary& lottary, std::function<void()> onDelete, QWidget* parent = nullptr);

    QToolButton* deleteButton() const { return delete_; }
    QProgressBar* joinersBar() const { return bar_; }

    // The joiners' share of the limit, 0 to 1000 for the bar: clamped, and 0 without a limit.
    static int fillPermille(qint64 count, qint64 limit);
    static QColor statusColor(LotteryStatus status);

private:
    QLayout* buildTop(const Lottary& lottary, std::function<void()> onDelete);
    QLayout* buildFood(const Lottary& lottary);
    QLayout* buildPeriod(const Lottary& lottary);
    QWidget* buildJoiners(const Lottary& lottary);

    QToolButton* delete_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

} // namespace orvane
