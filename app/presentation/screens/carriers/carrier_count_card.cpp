/*
 * Builds a count card on the panel-card surface. A fixed 44-pixel circle, tinted with the given
 * colour, holds the icon drawn at half that size. Beside it a column holds the grey title and the
 * count, which starts at "0". setCount and setFigureInk touch only the count label: the first sets
 * its digits and the second restyles it in another colour.
 */
#include "presentation/screens/carriers/carrier_count_card.h"

#include "presentation/components/surface_label.h"
#include "presentation/components/text_alignment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kCircle = 44;

} // namespace

CarrierCountCard::CarrierCountCard(const QString& name, const QString& title, const QColor& color,
                                   kit::Glyph icon, QWidget* parent)
    : SurfaceBox(getLightTheme().styles.panelCard, parent) {
    const AppTheme& theme = getLightTheme();
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    // Inside the card's line.
    const int line = surface().borderWidth;
    // The border width is added to each margin so that the contents stay inside the drawn line:
    // with a 1-pixel line the margins become 15, 13, 15 and 13.
    row->setContentsMargins(QMargins(14, 12, 14, 12) + QMargins(line, line, line, line));
    row->setSpacing(12);
    // A radius of kCircle / 2 = 22 on a 44-pixel square turns the tint into a circle. The tint's
    // strength comes from the theme's tintOpacity.
    const SurfaceStyle tint{withOpacity(color, theme.styles.tintOpacity), {}, 0, kCircle / 2};
    auto* circle = new SurfaceLabel(tint, this);
    circle->setFixedSize(kCircle, kCircle);
    circle->setAlignment(Qt::AlignCenter);
    circle->setPixmap(kit::glyphPixmap(icon, kCircle / 2, color));
    row->addWidget(circle);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* heading = new QLabel(title, this);
    applyTextStyle(heading, theme, theme.styles.quietCaption);
    column->addWidget(heading);
    count_ = new QLabel(QStringLiteral("0"), this);
    count_->setObjectName(QStringLiteral("countValue"));
    TextStyle value = theme.styles.metricValue;
    value.color = color;
    applyTextStyle(count_, theme, value);
    // Digits alone would sit at the card's far end in a right-to-left page: under the title instead.
    count_->setAlignment(leadingAlignment(this));
    column->addWidget(count_);
    row->addLayout(column, 1);
}

void CarrierCountCard::setCount(qint64 count) {
    count_->setText(QString::number(count));
}

void CarrierCountCard::setFigureInk(const QColor& ink) {
    const AppTheme& theme = getLightTheme();
    TextStyle value = theme.styles.metricValue;
    value.color = ink;
    // Restyles from the theme's metricValue each time, so the new ink replaces the colour set in
    // the constructor rather than adding to it.
    applyTextStyle(count_, theme, value);
}

} // namespace orvane
