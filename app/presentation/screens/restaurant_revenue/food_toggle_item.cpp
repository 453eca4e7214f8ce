#include "presentation/screens/restaurant_revenue/food_toggle_item.h"

#include "presentation/components/surface_box.h"
#include "presentation/screens/restaurant_revenue/food_check.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/glyph.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

namespace orvane {

namespace {

QColor mixed(const QColor& from, const QColor& to, qreal t) {
    const auto at = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()),
                            at(from.blueF(), to.blueF()), at(from.alphaF(), to.alphaF()));
}

// Between the hidden and the shown ground; the line fades in, in the shown line's colour.
SurfaceStyle mixed(const SurfaceStyle& hidden, const SurfaceStyle& shown, qreal t) {
    QColor noLine = shown.border;
    noLine.setAlphaF(0);
    return SurfaceStyle{mixed(hidden.fill, shown.fill, t), mixed(noLine, shown.border, t), shown.borderWidth,
                        shown.radius};
}

} // namespace

FoodToggleItem::FoodToggleItem(const QString& name, const QColor& color, Qt::Alignment nameAlignment,
                               std::function<void()> onToggle, QWidget* parent)
    : TapFrame(onToggle, parent)
    , color_(color)
    , check_(new FoodCheck(color, this))
    , fade_(new QVariantAnimation(this)) {
    const NamedStyles& s = getLightTheme().styles;
    setObjectName(QStringLiteral("foodToggleRow"));
    setProperty("food", name);
    setContentsMargins(1, 1, 1, 1); // the line's room, drawn or not
    auto* row = new QHBoxLayout(this);
    // Tight gaps leave the name room for three short words.
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    check_->setObjectName(QStringLiteral("foodCheck"));
    connect(check_, &QAbstractButton::clicked, this, [this, onToggle] {
        check_->setChecked(!check_->isChecked()); // the legend decides, from the new visible set
        if (onToggle)
            onToggle();
    });
    row->addWidget(check_);
    auto* swatch = new SurfaceBox(s.swatch.of(color), this);
    swatch->setObjectName(QStringLiteral("foodSwatch"));
    swatch->setFixedSize(14, 14);
    row->addWidget(swatch);
    row->addWidget(buildName(name, nameAlignment), 1);
    eye_ = new QLabel(this);
    eye_->setObjectName(QStringLiteral("foodEye"));
    eyePixmap_ = kit::glyphPixmap(kit::Glyph::Visibility, 18, color);
    eye_->setPixmap(eyePixmap_);
    eye_->setFixedSize(18, 18);
    row->addWidget(eye_);
    fade_->setObjectName(QStringLiteral("foodToggleFade"));
    fade_->setDuration(kFadeMs);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shownness_ = value.toReal();
        applyShownness();
    });
    // Ends on the very look of the state, whatever the last step's rounding.
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        shownness_ = shown_ ? 1 : 0;
        applyShownness();
    });
}

QLabel* FoodToggleItem::buildName(const QString& name, Qt::Alignment alignment) {
    const AppTheme& theme = getLightTheme();
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("foodName"));
    name_->setTextFormat(Qt::PlainText);
    name_->setProperty("fullText", outsideText(name));
    name_->setMinimumWidth(0);
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    applyTextStyle(name_, theme, theme.styles.toggleOffLabel);
    // The name in its own direction, so that a cut Latin name ends with its ellipsis on the right,
    // at the reading start of the item.
    name_->setLayoutDirection(name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    name_->setAlignment(alignment);
    name_->setToolTip(plainToolTip(name));
    name_->installEventFilter(this); // cut again whenever its room changes (the eye comes and goes)
    return name_;
}

void FoodToggleItem::setShown(bool shown) {
    const bool changed = !placed_ || shown != shown_;
    shown_ = shown;
    setProperty("shown", shown);
    check_->setChecked(shown);
    if (!changed)
        return;
    const qreal target = shown ? 1 : 0;
    fade_->stop();
    if (!placed_ || !isVisible()) {
        placed_ = true;
        shownness_ = target;
        applyShownness();
        return;
    }
    // From wherever a change under way has come to.
    fade_->setStartValue(shownness_);
    fade_->setEndValue(target);
    fade_->start();
}

void FoodToggleItem::applyShownness() {
    const AppTheme& theme = getLightTheme();
    const NamedStyles& s = theme.styles;
    const qreal t = shownness_;
    // The eye takes its room as soon as it starts to show and gives it back once it is gone.
    const bool eye = t > 0;
    if (eye_->isHidden() == eye)
        eye_->setVisible(eye);
    if (t <= 0 || t >= 1) {
        eye_->setPixmap(eyePixmap_);
        applyTextStyle(name_, theme, t >= 1 ? s.toggleOnLabel : s.toggleOffLabel);
    } else {
        QPixmap faded(eyePixmap_.size());
        faded.setDevicePixelRatio(eyePixmap_.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(t);
        painter.drawPixmap(0, 0, eyePixmap_);
        painter.end();
        eye_->setPixmap(faded);
        QPalette palette = name_->palette();
        const QColor ink = mixed(s.toggleOffLabel.color, s.toggleOnLabel.color, t);
        palette.setColor(QPalette::WindowText, ink);
        palette.setColor(QPalette::Text, ink);
        name_->setPalette(palette);
    }
    fitName();
    update();
}

void FoodToggleItem::fitName() {
    const QString name = name_->property("fullText").toString();
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, name_->contentsRect().width()));
}

bool FoodToggleItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && event->type() == QEvent::Resize)
        fitName();
    return TapFrame::eventFilter(watched, event);
}

void FoodToggleItem::paintEvent(QPaintEvent*) {
    const NamedStyles& s = getLightTheme().styles;
    QPainter painter(this);
    const SurfaceStyle shown = s.toggleOn.of(color_);
    if (shownness_ >= 1)
        paintSurface(painter, QRectF(rect()), shown);
    else if (shownness_ <= 0)
        paintSurface(painter, QRectF(rect()), s.toggleOff);
    else
        paintSurface(painter, QRectF(rect()), mixed(s.toggleOff, shown, shownness_));
}

} // namespace orvane
