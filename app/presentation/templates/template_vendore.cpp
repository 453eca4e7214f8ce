#include "presentation/templates/template_vendore.h"

#include "presentation/components/app_circle_image.h"
#include "presentation/components/app_image.h"
#include "presentation/components/elided_label.h"
#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/l10n/localization.h>
#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/containers.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kCoverHeight = 180;
constexpr int kAfterCover = 70;
constexpr int kRing = 4;
constexpr int kTabHeight = 48;
constexpr int kBadge = 16;

QColor mix(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(
        from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
        from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

QFrame* cardFrame(const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(
        QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 16px; }")
            .arg(name, colors::grey200.name()));
    return frame;
}

} // namespace

// --- tabs

VendorTabButton::VendorTabButton(const VendorTabEntry& entry, QWidget* parent)
    : QAbstractButton(parent)
    , entry_(entry) {
    setObjectName(QStringLiteral("vendorTab"));
    setProperty("path", entry_.path);
    setText(entry_.label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kTabHeight);
    selection_.setDuration(250);
    selection_.setStartValue(0.0);
    selection_.setEndValue(1.0);
    connect(&selection_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    badge_ = new QLabel(QStringLiteral("!"), this);
    badge_->setObjectName(QStringLiteral("approvalBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setFixedSize(kBadge, kBadge);
    badge_->setStyleSheet(
        QStringLiteral(
            "background: %1; color: white; font-weight: bold; font-size: 11px; border-radius: %2px;")
            .arg(getLightTheme().colorScheme.error.name())
            .arg(kBadge / 2));
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge_->hide();
}

void VendorTabButton::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    selection_.stop();
    selection_.setDirection(selected ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    selection_.start();
    update();
}

void VendorTabButton::setLabelShown(bool shown) {
    if (shown == labelShown_)
        return;
    labelShown_ = shown;
    updateGeometry();
    placeBadge();
    update();
}

void VendorTabButton::setBadge(bool shown) {
    badge_->setVisible(shown);
}

QSize VendorTabButton::sizeHint() const {
    const int label = labelShown_ ? fontMetrics().horizontalAdvance(entry_.label) + 8 : 0;
    return {24 + 20 + label, kTabHeight};
}

void VendorTabButton::resizeEvent(QResizeEvent*) {
    placeBadge();
}

void VendorTabButton::placeBadge() {
    // At the icon's upper end corner.
    const int labelWidth = labelShown_ ? fontMetrics().horizontalAdvance(entry_.label) + 8 : 0;
    const int contentLeft = (width() - 20 - labelWidth) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int iconLeft = rtl ? width() - contentLeft - 20 : contentLeft;
    badge_->move(iconLeft + (rtl ? -kBadge / 2 : 20 - kBadge / 2), 4);
}

void VendorTabButton::paintEvent(QPaintEvent*) {
    const AppTheme& theme = getLightTheme();
    const qreal t = selection_.state() == QAbstractAnimation::Running ? selection_.currentValue().toReal()
                                                                      : (selected_ ? 1.0 : 0.0);
    const QColor primary = theme.colorScheme.primary;
    const QColor foreground = mix(theme.colorScheme.onSurfaceVariant, primary, t);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = primary;
    background.setAlphaF(0.12 * t);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 4, -2, -4), 10, 10);
    if (underMouse() && t < 1) {
        painter.setBrush(QColor(0, 0, 0, 10));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 4, -2, -4), 10, 10);
    }
    QFont labelFont = font();
    labelFont.setPixelSize(13);
    labelFont.setWeight(selected_ ? QFont::DemiBold : QFont::Medium);
    const int labelWidth = labelShown_ ? QFontMetrics(labelFont).horizontalAdvance(entry_.label) + 8 : 0;
    const int contentLeft = (width() - 20 - labelWidth) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int iconLeft = rtl ? width() - contentLeft - 20 : contentLeft;
    painter.drawPixmap(iconLeft, (height() - 20) / 2, kit::glyphPixmap(entry_.icon, 20, foreground));
    if (labelShown_) {
        painter.setFont(labelFont);
        painter.setPen(foreground);
        const QRect labelRect(rtl ? contentLeft : contentLeft + 28, 0, labelWidth - 8, height());
        painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft, entry_.label);
    }
}

// --- header

VendorHeader::VendorHeader(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("vendorHeader"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#vendorHeader { background: white; border: 1px solid %1; border-radius: 16px; }")
            .arg(colors::grey200.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(4);
    pictures_ = new QWidget(this);
    pictures_->setFixedHeight(kCoverHeight + kAfterCover);
    column->addWidget(pictures_);

    nameRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(nameRow_);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(6);
    row->addStretch(1);
    name_ = nullptr;
    verified_ = new QLabel(nameRow_);
    verified_->setObjectName(QStringLiteral("verifiedBadge"));
    verified_->setPixmap(kit::glyphPixmap(kit::Glyph::Verified, 22, getLightTheme().colorScheme.primary));
    row->addWidget(verified_);
    row->addStretch(1);
    column->addWidget(nameRow_);
    city_ = new QLabel(this);
    city_->setObjectName(QStringLiteral("vendorCity"));
    city_->setAlignment(Qt::AlignCenter);
    const AppTheme& theme = getLightTheme();
    applyTextStyle(city_, theme, theme.styles.quietNote);
    column->addWidget(city_);
}

void VendorHeader::setVendor(const Vendor& vendor, bool wide) {
    const bool same = shown_ && *shown_ == vendor && shown_->city == vendor.city && wide_ == wide;
    if (same)
        return;
    shown_ = vendor;
    wide_ = wide;
    logoSize_ = wide ? 130 : 100;
    kit::clearChildren(pictures_);
    cover_ = new AppImage({.imageUrl = vendor.image, .fallbackText = vendor.name, .height = kCoverHeight},
                          pictures_);
    cover_->setObjectName(QStringLiteral("vendorCover"));
    logoRing_ = new QWidget(pictures_);
    logoRing_->setObjectName(QStringLiteral("vendorLogoRing"));
    const int ring = logoSize_ + 2 * kRing;
    logoRing_->setFixedSize(ring, ring);
    logoRing_->setAttribute(Qt::WA_StyledBackground);
    logoRing_->setStyleSheet(QStringLiteral("#vendorLogoRing { background: %1; border-radius: %2px; }")
                                 .arg(getLightTheme().scaffoldBackground.name())
                                 .arg(ring / 2));
    logo_ = new AppCircleImage(vendor.logo, vendor.name, logoSize_, logoRing_);
    logo_->setObjectName(QStringLiteral("vendorLogo"));
    logo_->move(kRing, kRing);
    for (QWidget* part : {static_cast<QWidget*>(cover_), logoRing_})
        part->show();

    auto* row = static_cast<QHBoxLayout*>(nameRow_->layout());
    if (name_) {
        row->removeWidget(name_);
        name_->deleteLater();
    }
    QFont font = this->font();
    font.setPixelSize(wide ? 22 : 18);
    font.setBold(true);
    name_ = new ElidedLabel(vendor.name, font, getLightTheme().colorScheme.onSurface, nameRow_);
    name_->setObjectName(QStringLiteral("vendorName"));
    row->insertWidget(1, name_, 0);
    verified_->setVisible(vendor.isApproved);
    city_->setText(vendor.city);
    place();
}

void VendorHeader::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    place();
}

void VendorHeader::place() {
    if (!cover_)
        return;
    cover_->setGeometry(0, 0, pictures_->width(), kCoverHeight);
    const int ring = logoSize_ + 2 * kRing;
    // The logo's centre on the cover's lower edge.
    logoRing_->move((pictures_->width() - ring) / 2, kCoverHeight - ring / 2);
    logoRing_->raise();
}

// --- frame

const QList<VendorTabEntry>& TemplateVendore::vendorTabs() {
    // Made at the first use and kept; made again only after the texts were loaded anew (a change
    // of language without a restart), so that the tabs never keep the old language's labels.
    static QList<VendorTabEntry> tabs;
    static std::optional<quint64> madeAt;
    const quint64 revision = kit::Localization::instance().revision();
    if (madeAt != revision) {
        tabs = {
            {QStringLiteral("/restaurant"), AppStrings::vendorOverview(), kit::Glyph::Dashboard},
            {QStringLiteral("/restaurant/revenue"), AppStrings::vendorSales(), kit::Glyph::TrendingUp},
            {QStringLiteral("/restaurant/lottery"), AppStrings::lottery(), kit::Glyph::Stars},
            {QStringLiteral("/restaurant/settings"), AppStrings::vendorEdite(), kit::Glyph::Edit},
        };
        madeAt = revision;
    }
    return tabs;
}

bool TemplateVendore::hasVendor(const VendorState& state) {
    return state.vendor.id != 0 || !state.vendor.name.isEmpty();
}

TemplateVendore::TemplateVendore(QWidget* navigator, QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this)) {
    setObjectName(QStringLiteral("TemplateVendore"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("vendorTitleBar"));
    titleBar->setProperty(kStyleProperty, QStringLiteral("title-bar"));
    titleBar->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(titleBar);
    bar->setContentsMargins(16, 14, 16, 14);
    title_ = new QLabel(titleBar);
    title_->setObjectName(QStringLiteral("vendorTitle"));
    title_->setAlignment(Qt::AlignCenter);
    bar->addWidget(title_, 1);
    column->addWidget(titleBar);

    auto* bodyHolder = new QWidget(this);
    body_ = new QStackedLayout(bodyHolder);
    column->addWidget(bodyHolder, 1);
    loading_ = new LoadingState(bodyHolder);
    loading_->setObjectName(QStringLiteral("vendorLoading"));
    body_->addWidget(loading_);
    errorHolder_ = new QWidget(bodyHolder);
    new QVBoxLayout(errorHolder_);
    body_->addWidget(errorHolder_);

    page_ = new QScrollArea(bodyHolder);
    page_->setObjectName(QStringLiteral("vendorPage"));
    page_->setFrameShape(QFrame::NoFrame);
    page_->setWidgetResizable(true);
    page_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(page_);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 16);
    contentColumn->setSpacing(12);
    auto* topPart = new QWidget(content);
    top_ = new QVBoxLayout(topPart);
    top_->setSpacing(12);
    progress_ = new QProgressBar(topPart);
    progress_->setObjectName(QStringLiteral("vendorProgress"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(2);
    progress_->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; }"
                                            "QProgressBar::chunk { background: %2; }")
                                 .arg(colors::grey200.name(), getLightTheme().colorScheme.primary.name()));
    top_->addWidget(progress_);
    header_ = new VendorHeader(topPart);
    top_->addWidget(header_);
    tabBar_ = cardFrame(QStringLiteral("vendorTabs"), topPart);
    auto* tabRow = new QHBoxLayout(tabBar_);
    tabRow->setContentsMargins(6, 4, 6, 4);
    tabRow->setSpacing(4);
    for (const VendorTabEntry& entry : vendorTabs()) {
        auto* tab = new VendorTabButton(entry, tabBar_);
        connect(tab, &QAbstractButton::clicked, this, [this, entry] { onTabTapped(entry); });
        tabRow->addWidget(tab, 1);
        tabs_.append(tab);
    }
    top_->addWidget(tabBar_);
    contentColumn->addWidget(topPart);

    childCard_ = cardFrame(QStringLiteral("vendorChild"), content);
    auto* childColumn = new QVBoxLayout(childCard_);
    childColumn->setContentsMargins(1, 1, 1, 1);
    navigator->setParent(childCard_);
    childColumn->addWidget(navigator);
    childCard_->setMinimumHeight(420);
    contentColumn->addWidget(childCard_, 1);
    page_->setWidget(content);
    body_->addWidget(page_);

    // The routed tab changes inside the navigator, which stays.
    if (auto* stack = qobject_cast<QStackedWidget*>(navigator))
        connect(stack, &QStackedWidget::currentChanged, this, [this] { followLocation(); });
    cubit_.listen(this, [this](const VendorState&, const VendorState& next) { build(next); });
    build(cubit_.state());
    // Once per frame: moving between the tabs keeps this frame and its profile.
    kit::detach(cubit_.fetchVendor());
}

QString TemplateVendore::location() const {
    return kit::Navigator::of(this).location();
}

void TemplateVendore::build(const VendorState& state) {
    const bool loaded = hasVendor(state);
    title_->setText(state.vendor.name.isEmpty() ? AppStrings::restaurant() : state.vendor.name);
    if (!loaded && state.status == VendorStatusRequest::loading) {
        body_->setCurrentWidget(loading_);
    } else if (!loaded && state.status == VendorStatusRequest::error) {
        if (shownError_ != state.errorMessage) {
            kit::clearChildren(errorHolder_);
            auto* error = new ErrorState({state.errorMessage, [this] { kit::detach(cubit_.fetchVendor()); }},
                                         errorHolder_);
            error->setObjectName(QStringLiteral("vendorError"));
            errorHolder_->layout()->addWidget(error);
            shownError_ = state.errorMessage;
        }
        body_->setCurrentWidget(errorHolder_);
    } else {
        body_->setCurrentWidget(page_);
    }
    progress_->setVisible(loaded && state.status == VendorStatusRequest::loading);
    header_->setVendor(state.vendor, wide_);
    tabs_.first()->setBadge(!state.vendor.isApproved);
    followLocation();
}

void TemplateVendore::followLocation() {
    const QString here = location();
    header_->setVisible(here == QLatin1String("/restaurant"));
    for (VendorTabButton* tab : std::as_const(tabs_))
        tab->setSelected(here == tab->entry().path);
}

void TemplateVendore::onTabTapped(const VendorTabEntry& tab) {
    if (location() != tab.path)
        kit::Navigator::of(this).go(tab.path);
}

void TemplateVendore::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = width() > kWideAbove;
    const int margin = wide ? 24 : 12;
    top_->setContentsMargins(0, 8, 0, 0);
    static_cast<QVBoxLayout*>(childCard_->parentWidget()->layout())
        ->setContentsMargins(margin, 0, margin, 16);
    // With four tabs a narrow bar shows icons only.
    for (VendorTabButton* tab : std::as_const(tabs_))
        tab->setLabelShown(wide || tabs_.size() <= 3);
    if (wide != wide_) {
        wide_ = wide;
        header_->setVendor(cubit_.state().vendor, wide_);
    }
}

} // namespace orvane
