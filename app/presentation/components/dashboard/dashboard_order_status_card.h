#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

class QLabel;
class QLayout;
class QVBoxLayout;

namespace orvane {

struct AppTheme;

// One of today's counters: an icon, a badge (a red count from 1 up, else a dot in the card's
// colour), the count and the title. The whole card is one tap target; the cards of one row are as
// tall as the tallest.
class DashboardOrderStatusCard : public QAbstractButton {
    Q_OBJECT
public:
    struct Params {
        QString title;
        qint64 count = 0;
        QColor color;
        kit::Glyph icon;
        std::optional<qint64> badge;
        std::function<void()> onTap;
    };
    explicit DashboardOrderStatusCard(Params params, QWidget* parent = nullptr);

    // A new day's figures on the card as it stands.
    void setCount(qint64 count);
    void setBadge(std::optional<qint64> badge);

    // The number the red badge shows; empty while the dot shows.
    QString badgeText() const;
    QString countText() const;
    QString title() const { return params_.title; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QLayout* buildTop(const AppTheme& theme);
    void buildFigures(const AppTheme& theme, QVBoxLayout* column);

    Params params_;
    QLabel* badge_;
    QWidget* dot_;
    QLabel* count_;
    QLabel* title_;
};

} // namespace orvane
