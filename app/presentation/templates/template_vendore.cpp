/*
 * Builds the restaurant section's frame. It has a title bar with a back button above a stacked
 * body, and the body shows one of three things: a loading view, an error view with a retry, or a
 * scrolling page. That page holds the header, the tab bar and the card around the navigator. The
 * VendorCubit's listener drives build(), which picks the body page from the state and then calls
 * followLocation(). followLocation() sets the header's visibility, the tab selection and the back
 * button from the current route. The navigator's currentChanged also calls followLocation(), and
 * resizeEvent switches margins, tab labels and the header's wide layout at kWideAbove.
 */
#include "presentation/templates/template_vendore.h"

#include "presentation/components/bare_tool_button.h"
#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/plain_label.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/core/l10n/localization.h>
#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/containers.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A panel in the light theme's framePanel look, named by the caller. Both the tab bar and the card
// holding the routed tab are made with it.
SurfaceBox* cardFrame(const QString& name, QWidget* parent) {
    const SurfaceStyle& look = getLightTheme().styles.framePanel;
    auto* frame = new SurfaceBox(look, parent);
    frame->setObjectName(name);
    // Inside the line, as a framed box lays out its content.
    frame->setContentsMargins(QMargins(1, 1, 1, 1) * look.borderWidth);
    return frame;
}

} // namespace

const QList<VendorTabEntry>& TemplateVendore::vendorTabs() {
    // Made at the first use and kept; made again only after the texts were loaded anew (a change
    // of language without a restart), so that the tabs never keep the old language's labels.
    static QList<VendorTabEntry> tabs;
    // Empty at first, so the first call always builds the list. Later calls build it again only
    // when the localization revision differs from the one stored. For example, built at revision
    // 3, the list stays until revision() reports something other than 3. Tab buttons hold their
    // own copies of the entries, so a rebuild only reaches frames built after it.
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

// Either field is enough. A profile with id 0 and an empty name counts as absent, and that is what
// lets build() replace the whole page with the loading or error view.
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
    column->addWidget(buildTitleBar());
    // Must follow buildTitleBar(), since addBackControl() finds the title bar through title_'s
    // parent and inserts into its layout.
    addBackControl();

    auto* bodyHolder = new QWidget(this);
    // The body stacks three pages in this order: loading, error holder, page. build() switches
    // between them by widget, not by index.
    body_ = new QStackedLayout(bodyHolder);
    column->addWidget(bodyHolder, 1);
    loading_ = new LoadingState(bodyHolder);
    loading_->setObjectName(QStringLiteral("vendorLoading"));
    body_->addWidget(loading_);
    errorHolder_ = new QWidget(bodyHolder);
    // An empty column that build() fills with the ErrorState. build() relies on
    // errorHolder_->layout() existing.
    new QVBoxLayout(errorHolder_);
    body_->addWidget(errorHolder_);
    body_->addWidget(buildPage(navigator, bodyHolder));

    // The routed tab changes inside the navigator, which stays.
    if (auto* stack = qobject_cast<QStackedWidget*>(navigator))
        connect(stack, &QStackedWidget::currentChanged, this, [this] { followLocation(); });
    cubit_.listen(this, [this](const VendorState&, const VendorState& next) { build(next); });
    // Applies the state at hand right away, without waiting for the listener, so the first frame
    // already shows loading, error or page.
    build(cubit_.state());
    // Once per frame: moving between the tabs keeps this frame and its profile.
    kit::detach(cubit_.fetchVendor());
}

QWidget* TemplateVendore::buildTitleBar() {
    const AppTheme& theme = getLightTheme();
    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("vendorTitleBar"));
    applySurface(titleBar, theme.appBar.background);
    auto* bar = new QHBoxLayout(titleBar);
    bar->setContentsMargins(16, 14, 16, 14);
    title_ = new PlainLabel(titleBar);
    title_->setObjectName(QStringLiteral("vendorTitle"));
    applyTextStyle(title_, theme, theme.appBar.title);
    title_->setAlignment(Qt::AlignCenter);
    bar->addWidget(title_, 1);
    return titleBar;
}

// The scrolling page: the progress line, the header and the tabs over the routed tab's card.
QWidget* TemplateVendore::buildPage(QWidget* navigator, QWidget* holder) {
    // A resizable widget makes the content as wide as the viewport. With the horizontal bar off,
    // only vertical scrolling remains.
    page_ = new QScrollArea(holder);
    page_->setObjectName(QStringLiteral("vendorPage"));
    page_->setFrameShape(QFrame::NoFrame);
    page_->setWidgetResizable(true);
    page_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(page_);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 16);
    contentColumn->setSpacing(12);
    contentColumn->addWidget(buildTop(content));

    childCard_ = cardFrame(QStringLiteral("vendorChild"), content);
    auto* childColumn = new QVBoxLayout(childCard_);
    childColumn->setContentsMargins(1, 1, 1, 1);
    // The navigator passed in moves into this frame's card, so it is owned and laid out by the
    // card from here on.
    navigator->setParent(childCard_);
    childColumn->addWidget(navigator);
    // Below 420 px the scroll area scrolls instead of squeezing the routed tab.
    childCard_->setMinimumHeight(420);
    contentColumn->addWidget(childCard_, 1);
    page_->setWidget(content);
    return page_;
}

QWidget* TemplateVendore::buildTop(QWidget* content) {
    auto* topPart = new QWidget(content);
    top_ = new QVBoxLayout(topPart);
    top_->setSpacing(12);
    progress_ = new QProgressBar(topPart);
    progress_->setObjectName(QStringLiteral("vendorProgress"));
    // A 0..0 range makes QProgressBar an indeterminate busy line.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(2);
    progress_->setStyleSheet(progressLineSheet(getLightTheme()));
    top_->addWidget(progress_);
    header_ = new VendorHeader(topPart);
    top_->addWidget(header_);
    tabBar_ = cardFrame(QStringLiteral("vendorTabs"), topPart);
    auto* tabRow = new QHBoxLayout(tabBar_);
    tabRow->setContentsMargins(6, 4, 6, 4);
    tabRow->setSpacing(4);
    // One button per entry. The lambda captures the entry by value, so a tap reports the path the
    // button was made with.
    for (const VendorTabEntry& entry : vendorTabs()) {
        auto* tab = new VendorTabButton(entry, tabBar_);
        connect(tab, &QAbstractButton::clicked, this, [this, entry] { onTabTapped(entry); });
        tabRow->addWidget(tab, 1);
        tabs_.append(tab);
    }
    top_->addWidget(tabBar_);
    return topPart;
}

QString TemplateVendore::location() const {
    return kit::Navigator::of(this).location();
}

void TemplateVendore::build(const VendorState& state) {
    const bool loaded = hasVendor(state);
    title_->setText(state.vendor.name.isEmpty() ? AppStrings::restaurant() : outsideText(state.vendor.name));
    // Picks the body page. With no profile and status loading, the loading view shows. With no
    // profile and status error, the error view shows. In every other case the page shows,
    // including a loaded profile whose refresh failed.
    if (!loaded && state.status == VendorStatusRequest::loading) {
        body_->setCurrentWidget(loading_);
    } else if (!loaded && state.status == VendorStatusRequest::error) {
        // The ErrorState is rebuilt only when the message differs from the one shown. The same
        // message again keeps the existing widget. Its retry starts a new fetchVendor().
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
    // The thin progress line appears only while a profile already on screen is being refreshed.
    // Without a profile, the full loading view covers that case.
    progress_->setVisible(loaded && state.status == VendorStatusRequest::loading);
    header_->setVendor(state.vendor, wide_);
    // The first tab is the overview ("/restaurant"). It carries the "!" badge while the restaurant
    // is not approved. tabs_ has four buttons, so first() always exists.
    tabs_.first()->setBadge(!state.vendor.isApproved);
    followLocation();
}

void TemplateVendore::followLocation() {
    const QString here = location();
    // The header shows only on the overview itself. "/restaurant/revenue" and the other tabs hide
    // it.
    header_->setVisible(here == QLatin1String("/restaurant"));
    for (VendorTabButton* tab : std::as_const(tabs_))
        tab->setSelected(here == tab->entry().path);
    showBackControl();
}

// Tapping the tab already shown does nothing, so the navigator is not asked to go where it already
// is.
void TemplateVendore::onTabTapped(const VendorTabEntry& tab) {
    if (location() != tab.path)
        kit::Navigator::of(this).go(tab.path);
}

void TemplateVendore::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Wide means strictly more than 600 px, so exactly 600 counts as narrow. The side margins are
    // 24 wide and 12 narrow.
    const bool wide = width() > kWideAbove;
    const int margin = wide ? 24 : 12;
    top_->setContentsMargins(0, 8, 0, 0);
    // childCard_'s parent is the scroll content, whose column holds both the top part and the
    // card. These margins therefore set the side space of the whole page.
    static_cast<QVBoxLayout*>(childCard_->parentWidget()->layout())
        ->setContentsMargins(margin, 0, margin, 16);
    // With four tabs a narrow bar shows icons only.
    for (VendorTabButton* tab : std::as_const(tabs_))
        tab->setLabelShown(wide || tabs_.size() <= 3);
    // wide_ starts true, so the first narrow resize rebuilds the header. After that, the header is
    // rebuilt only when the width crosses kWideAbove.
    if (wide != wide_) {
        wide_ = wide;
        header_->setVendor(cubit_.state().vendor, wide_);
    }
}

// A tab pushed over another page (the revenue report opened from the dashboard) leads back to
// it, as a pushed page's bar does; a blank as wide at the other end keeps the title centred.
void TemplateVendore::addBackControl() {
    QWidget* titleBar = title_->parentWidget();
    auto* bar = static_cast<QHBoxLayout*>(titleBar->layout());
    back_ = new BareToolButton(titleBar);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setIconSize(QSize(22, 22));
    back_->setIcon(QIcon(kit::directedGlyphPixmap(kit::Glyph::ArrowForward, false, layoutDirection(), 22,
                                                  getLightTheme().appBar.foreground)));
    connect(back_, &QToolButton::clicked, this, [this] {
        kit::Navigator& navigator = kit::Navigator::of(this);
        // Does nothing when the navigator has no page below. Normally the button is hidden in that
        // case anyway.
        if (navigator.canPop())
            navigator.pop();
    });
    // The back button sits before the title, and a blank of the button's size hint sits after it.
    // The two are shown and hidden together.
    bar->insertWidget(0, back_);
    backBalance_ = new QWidget(titleBar);
    backBalance_->setFixedSize(back_->sizeHint());
    bar->addWidget(backBalance_);
    showBackControl();
}

void TemplateVendore::showBackControl() {
    // Returns while the back button isn't made yet.
    if (!back_)
        return;
    bool pushed = false;
    try {
        // Navigator::of throws kit::LookupError when no navigator is found. pushed then stays
        // false, and both the button and its blank stay hidden.
        pushed = kit::Navigator::of(this).canPop();
    } catch (const kit::LookupError&) {
        // shown outside any navigator, as in a test of the frame alone
    }
    back_->setVisible(pushed);
    backBalance_->setVisible(pushed);
}

} // namespace orvane
