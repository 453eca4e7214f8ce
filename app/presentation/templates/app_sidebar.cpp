/*
 * Draws and wires the collapsible side bar. AppSidebarItem paints its own box, focus ring, icon
 * and elided label, dropping the label when its width leaves too little room. AppSidebar stacks a
 * header with the vendor's picture and name over one item per main destination. Selection runs
 * from the controller's selectedIndexChanged into showSelection; taps select and navigate, and
 * router location changes push the matching index back into the controller. The header is rebuilt
 * from the order state only when the image or name changes, and showExtension ties the name's
 * visibility and item repaints to the bar's extension.
 */
#include "presentation/templates/app_sidebar.h"

#include "presentation/components/app_circle_image.h"
#include "presentation/components/plain_label.h"
#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/templates/main_destinations.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kItemMargin = 8; // between the bar's edge and an item's box
constexpr int kIconInset = 15; // from the box's leading edge: the icon stays put while the bar opens
constexpr int kLabelGap = 12;  // between the icon and the label
// The least width the label must get; below it only the icon is drawn.
constexpr int kMinLabelRoom = 48;

kit::SideBarStyle sideBarStyle() {
    kit::SideBarStyle style;
    // The collapsed width equals an item's hinted width of 70, which leaves an unselected item 70
    // - 16 - 15 - 24 - 12 = 3 for its label, far under kMinLabelRoom, so a collapsed bar shows
    // icons only.
    style.collapsedWidth = 70;
    style.extendedWidth = 230;
    style.durationMs = 300;
    const AppTheme& theme = getLightTheme();
    style.background = theme.colorScheme.surface;
    style.toggleIcon = theme.colorScheme.onSurface;
    return style;
}

} // namespace

AppSidebarItem::AppSidebarItem(int index, QWidget* parent)
    : QAbstractButton(parent)
    , index_(index) {
    setObjectName(QStringLiteral("sideBarItem%1").arg(index));
    // index must lie within the five destinations; it is used unchecked here and again when
    // painting.
    setText(mainDestinations()[index].label());
    setToolTip(text());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AppSidebarItem::setSelected(bool selected) {
    // Skips the repaint when nothing changes, since showSelection calls this for every item on
    // each selection.
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

bool AppSidebarItem::showsLabel() const {
    const int iconSize = selected_ ? 28 : 24;
    // An unselected item 230 wide leaves 230 - 16 - 15 - 24 - 12 = 163 for the label, so it shows;
    // a selected one subtracts the larger 28 icon instead.
    return width() - 2 * kItemMargin - kIconInset - iconSize - kLabelGap >= kMinLabelRoom;
}

QSize AppSidebarItem::sizeHint() const {
    return {70, 52};
}

void AppSidebarItem::focusInEvent(QFocusEvent* event) {
    // Only Tab and Backtab turn the dashed ring on; focus taken by a click has another reason and
    // leaves it off.
    showFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void AppSidebarItem::focusOutEvent(QFocusEvent* event) {
    showFocus_ = false;
    QAbstractButton::focusOutEvent(event);
}

void AppSidebarItem::paintEvent(QPaintEvent*) {
    const AppTheme& theme = getLightTheme();
    const QColor primary = theme.colorScheme.primary;
    QColor muted = theme.colorScheme.onSurface;
    muted.setAlphaF(0.6);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box keeps kItemMargin from each side and 4 from top and bottom; the extra half pixel
    // puts the 1-pixel border on pixel centres.
    const QRectF box = QRectF(rect()).adjusted(kItemMargin + 0.5, 4.5, -kItemMargin - 0.5, -4.5);
    if (selected_) {
        QColor tint = primary;
        tint.setAlphaF(0.08);
        QColor border = primary;
        border.setAlphaF(0.3);
        QPainterPath path;
        path.addRoundedRect(box, 12, 12);
        p.fillPath(path, tint);
        p.setPen(QPen(border, 1));
        p.drawPath(path);
    }
    if (hasFocus() && showFocus_) {
        QColor ring = primary;
        ring.setAlphaF(0.5);
        p.setPen(QPen(ring, 1.5, Qt::DashLine));
        // The ring sits 1 inside the box with radius 11, following the selected border's radius of
        // 12.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 11, 11);
    }
    const QColor color = selected_ ? primary : muted;
    const int iconSize = selected_ ? 28 : 24;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In the collapsed bar the icon sits in the middle of its box; it keeps that place as the bar opens.
    const int lead = kItemMargin + kIconInset - (iconSize - 24) / 2;
    // The larger selected icon is pulled back by half its extra size: lead is 23 for 24 px and 21
    // for 28 px, so the centre stays 35 from the leading edge either way; in right-to-left the
    // same lead is measured from the right.
    const int iconX = rtl ? width() - lead - iconSize : lead;
    const QRect iconRect(iconX, (height() - iconSize) / 2, iconSize, iconSize);
    p.drawPixmap(iconRect,
                 kit::glyphPixmap(mainDestinations()[index_].icon, iconSize, color, devicePixelRatioF()));
    // When showsLabel fails the label is skipped, not elided down to nothing.
    if (!showsLabel())
        return;
    const QFont font = theme.font(selected_ ? theme.styles.navLabelSelected : theme.styles.navLabel);
    p.setFont(font);
    p.setPen(color);
    const int textStart = lead + iconSize + kLabelGap;
    const int textWidth = width() - textStart - kItemMargin - 8;
    // In right-to-left the text starts kItemMargin + 8 from the left and ends textWidth later,
    // exactly textStart from the right, just before the gap to the icon.
    const QRect textRect(rtl ? kItemMargin + 8 : textStart, 0, textWidth, height());
    const QString shown = QFontMetrics(font).elidedText(text(), Qt::ElideRight, textWidth);
    // AlignAbsolute makes Left and Right mean the physical side, since the direction was already
    // chosen by hand above.
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
               shown);
}

AppSidebar::AppSidebar(kit::SideBarController* controller, QWidget* parent)
    : kit::CollapsibleSideBar(controller, sideBarStyle(), parent)
    , orders_(kit::lookup<OrderCubit>(this)) {
    setObjectName(QStringLiteral("AppSidebar"));
    // The controller learns the five items before any selection is made through it.
    this->controller()->setItemCount(int(mainDestinations().size()));

    setContent(buildContent());

    connect(this->controller(), &kit::SideBarController::selectedIndexChanged, this,
            &AppSidebar::showSelection);
    connect(this, &kit::CollapsibleSideBar::extensionChanged, this, &AppSidebar::showExtension);
    connect(this->controller(), &kit::SideBarController::extendedChanged, this, &AppSidebar::showExtension);
    // The header is rebuilt only when the vendor's image or name differs between states; other
    // order changes leave it alone.
    kit::bindBuilder(
        orders_, this, [this](const OrderState& state) { buildHeader(state); },
        [](const OrderState& previous, const OrderState& next) {
            return previous.dashboardStats.image != next.dashboardStats.image ||
                   previous.dashboardStats.name != next.dashboardStats.name;
        });
    // Marks the item for the controller's current index now, so the marks match it before any
    // change is signalled.
    showSelection(this->controller()->selectedIndex());
    if (kit::Router* router = kit::routerOf(parent))
        connect(router, &kit::Router::locationChanged, this, &AppSidebar::followLocation);
    followLocation();
}

void AppSidebar::onTapNavigate(QWidget* context, const QString& path) {
    goUnlessThere(context, path);
}

void AppSidebar::followLocation() {
    const QString location = currentLocationOf(this);
    // An empty location, as outside a router, keeps the controller's selection instead of forcing
    // orders (index 0) as destinationOf would.
    if (location.isEmpty())
        return;
    const int index = destinationOf(location);
    // Only an index that differs from the controller's is passed on.
    if (index != controller()->selectedIndex())
        controller()->selectIndex(index); // a failure leaves the mark where it was
}

// The vendor's header over one item per main destination.
QWidget* AppSidebar::buildContent() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("sideBarContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 8);
    column->setSpacing(4);
    header_ = new QWidget(content);
    header_->setObjectName(QStringLiteral("sideBarHeader"));
    auto* headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(8);
    column->addWidget(header_);
    for (int i = 0; i < int(mainDestinations().size()); ++i) {
        auto* item = new AppSidebarItem(i, content);
        connect(item, &QAbstractButton::clicked, this, [this, i] {
            this->controller()->selectIndex(i); // an index outside the items is ignored
            // The exact-path check means a tap on Orders from "/order/5" still goes to "/", while
            // a tap at "/" itself does nothing.
            onTapNavigate(this, mainDestinations()[i].path);
        });
        column->addWidget(item);
        items_ << item;
    }
    column->addStretch(1);
    return content;
}

void AppSidebar::buildHeader(const OrderState& state) {
    // The previous image, name and divider are dropped; the layout made in buildContent stays and
    // receives the new parts, and name_ is reassigned below.
    kit::clearChildren(header_);
    const AppTheme& theme = getLightTheme();
    // header_'s layout is always the QVBoxLayout created in buildContent.
    auto* column = static_cast<QVBoxLayout*>(header_->layout());
    const OrderDashboardStats& stats = state.dashboardStats;
    // A vendor without an image passes an empty source to the circle image.
    auto* image = new AppCircleImage(stats.image.value_or(QString()), outsideText(stats.name), 56, header_);
    image->setObjectName(QStringLiteral("sideBarVendorImage"));
    column->addWidget(image, 0, Qt::AlignHCenter);
    name_ = new PlainLabel(outsideText(stats.name), header_);
    name_->setObjectName(QStringLiteral("sideBarVendorName"));
    name_->setAlignment(Qt::AlignCenter);
    name_->setWordWrap(true);
    // The header stands over the items, outside any scroll: a long name takes two lines at most.
    name_->setMaxLines(2);
    TextStyle title = theme.textTheme.titleMedium;
    title.weight = QFont::Bold;
    title.color = theme.colorScheme.primary;
    applyTextStyle(name_, theme, title);
    name_->setContentsMargins(8, 0, 8, 0);
    column->addWidget(name_);
    auto* divider = new QFrame(header_);
    divider->setObjectName(QStringLiteral("sideBarDivider"));
    divider->setFixedHeight(2);
    applySurface(divider, theme.dividerColor);
    column->addWidget(divider);
    // Parts added to an already shown header stay hidden until shown; the name is left out because
    // showExtension decides its visibility.
    for (QWidget* part : {static_cast<QWidget*>(image), static_cast<QWidget*>(divider)})
        part->show();
    // Applies the bar's current extension to the freshly made name label.
    showExtension();
}

void AppSidebar::showSelection(int index) {
    for (AppSidebarItem* item : std::as_const(items_))
        item->setSelected(item->index() == index);
}

void AppSidebar::showExtension() {
    // The name shows once the bar is open; while it collapses it goes at once.
    if (name_)
        name_->setVisible(controller()->isExtended() && extension() > 0.6);
    for (AppSidebarItem* item : std::as_const(items_))
        item->update();
}

} // namespace orvane
