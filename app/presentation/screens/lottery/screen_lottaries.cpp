/*
 * Shows the restaurant's lotteries as cards under a header with reload and create buttons, all fed
 * by a lottery holder made for this screen. Each state the holder publishes goes to build(), which
 * replaces the whole body with a loading view, an empty view or a flow of cards. A separate
 * listener shows snack bars only when the error or the delete-success flag changes. layoutCards()
 * sets the card widths after each rebuild, resize and show. Opening the creation screen sets
 * reloadOnReturn_, so the next showEvent loads the list again.
 */
#include "presentation/screens/lottery/screen_lottaries.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/pill_button.h"
#include "presentation/controllers/cubit/lottary/lottary_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/lottery/lottery_card.h"
#include "presentation/screens/lottery/lottery_screen_parts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/responsive.h"

#include <kit/core/support/detach.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/flow_layout.h>
#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The gap between cards, used both across and down the flow and subtracted once per gap in
// cardWidth().
constexpr int kCardGap = 12;

// The screen's own empty view: a ticket, the title and the hint to create one.
QWidget* emptyView(QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* view = new QWidget(parent);
    auto* column = new QVBoxLayout(view);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(10);
    auto* icon = new QLabel(view);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::Ticket, 72, theme.colorScheme.primary));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(AppStrings::lottaryEmptyTitle(), view);
    title->setObjectName(QStringLiteral("lotteryEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    applyTextStyle(title, theme, theme.textTheme.headlineSmall);
    column->addWidget(title);
    auto* subtitle = new QLabel(AppStrings::lottaryEmptySubtitle(), view);
    subtitle->setObjectName(QStringLiteral("lotteryEmptySubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    applyTextStyle(subtitle, theme, theme.styles.mutedBody);
    column->addWidget(subtitle);
    return view;
}

} // namespace

// Takes as many columns as fit at about 372 pixels each, splits the width left after the gaps
// evenly, and clamps the result to 280..480. Example: 1000 wide gives n = 2 and (1000 - 12) / 2 =
// 494, clamped to 480; 800 wide gives 394; under 372 wide n is 0, so 360 is taken before clamping.
int ScreenLottaries::cardWidth(int availableWidth) {
    const int n = availableWidth / 372;
    const int width = n >= 1 ? (availableWidth - kCardGap * (n - 1)) / n : 360;
    return qBound(280, width, 480);
}

ScreenLottaries::ScreenLottaries(QWidget* parent)
    : QWidget(parent)
    , cubit_(provideOwnLottaryCubit(this)) {
    setObjectName(QStringLiteral("screenLottaries"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    column->addLayout(buildHeader());

    // Every state handed to the builder rebuilds the body from scratch; nothing is patched in
    // place.
    kit::bindBuilder(cubit_, this, [this](const LottaryState& state) { build(state); });
    kit::bindListener(
        cubit_, this, [this](const LottaryState& state) { showMessages(state); },
        [](const LottaryState& previous, const LottaryState& next) {
            // Snack bars fire only when error or deleteSuccess differ from the previous state, so
            // a state change for loading or for the list does not repeat an old message.
            return previous.error != next.error || previous.deleteSuccess != next.deleteSuccess;
        });
    // The first load starts without being awaited, so the constructor returns while it runs.
    kit::detach(cubit_.loadLottaries());
}

// The title, the reload and the way to create a lottery.
QLayout* ScreenLottaries::buildHeader() {
    const AppTheme& theme = getLightTheme();
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new QLabel(AppStrings::lottery(), this);
    title->setObjectName(QStringLiteral("lotteryHeaderTitle"));
    applyTextStyle(title, theme, theme.textTheme.displaySmall);
    header->addWidget(title, 1);
    auto* refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("lotteryRefreshButton"));
    refresh->setAutoRaise(true);
    refresh->setIconSize(QSize(22, 22));
    refresh->setIcon(kit::glyphIcon(kit::Glyph::Refresh, theme.colorScheme.primary));
    refresh->setToolTip(AppStrings::update());
    refresh->setCursor(Qt::PointingHandCursor);
    connect(refresh, &QToolButton::clicked, this, [this] { kit::detach(cubit_.loadLottaries()); });
    header->addWidget(refresh);
    const ButtonStyle& look = theme.styles.darkPill;
    auto* create = new PillButton(look, AppStrings::lottaryCreateAction(), this);
    create->setObjectName(QStringLiteral("lotteryCreateButton"));
    create->setIcon(kit::glyphIcon(kit::Glyph::Add, look.text.color));
    // openCreate() also marks the list to reload when this screen is shown again.
    connect(create, &QAbstractButton::clicked, this, &ScreenLottaries::openCreate);
    header->addWidget(create);
    return header;
}

void ScreenLottaries::showMessages(const LottaryState& state) {
    // An error that is present but empty shows nothing.
    if (state.error && !state.error->isEmpty())
        showPlainSnackBar(this, *state.error);
    if (state.deleteSuccess)
        showPlainSnackBar(this, AppStrings::lottaryDeleteSuccess());
}

void ScreenLottaries::build(const LottaryState& state) {
    if (body_) {
        // Gone later: the rebuild may run inside a tap on one of the cards.
        body_->hide();
        // Clearing the name keeps a search for "lotteryBody" from finding the old body before
        // deleteLater removes it.
        body_->setObjectName(QString());
        layout()->removeWidget(body_);
        body_->deleteLater();
        // The card flow belongs to the old body, so it is dropped; layoutCards() does nothing
        // until a new flow exists.
        cards_ = nullptr;
    }
    // With no lotteries, a load in progress shows the spinner and otherwise the empty view; a
    // non-empty list keeps showing its cards even while it reloads.
    if (state.lottaries.isEmpty()) {
        body_ = state.isLoading ? static_cast<QWidget*>(new LoadingState(this)) : emptyView(this);
    } else {
        // The cards grow the restaurant frame's page, which scrolls them: a scroll area of its own
        // here would be a second scroll bar inside the page's.
        body_ = new QWidget(this);
        auto* holder = new QVBoxLayout(body_);
        holder->setContentsMargins(0, 0, 0, 0);
        cards_ = new QWidget(body_);
        cards_->setObjectName(QStringLiteral("lotteryCards"));
        auto* flow = new kit::FlowLayout(cards_, kCardGap, kCardGap);
        flow->setContentsMargins(0, 0, 0, 16);
        for (const Lottary& lottary : state.lottaries)
            flow->addWidget(new LotteryCard(
                lottary, [this, lottary] { kit::detach(confirmAndDelete(lottary)); }, cards_));
        holder->addWidget(cards_);
    }
    body_->setObjectName(QStringLiteral("lotteryBody"));
    layout()->addWidget(body_);
    // Widths are set as soon as the cards exist, not only on the next resize.
    layoutCards();
}

// A column on a phone-sized window, else a wrap of equal cards.
void ScreenLottaries::layoutCards() {
    if (!cards_)
        return;
    // The width inside the screen's own layout margins (16 on each side), which is what the card
    // flow gets.
    const int available =
        contentsRect().width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    const int cardWidth = Responsive::isMobile(this) ? available : ScreenLottaries::cardWidth(available);
    for (LotteryCard* card : cards_->findChildren<LotteryCard*>(QString(), Qt::FindDirectChildrenOnly))
        card->setFixedWidth(qMax(0, cardWidth));
}

void ScreenLottaries::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutCards();
}

QCoro::Task<> ScreenLottaries::confirmAndDelete(Lottary lottary) {
    // The dialog is awaited, so the screen may be destroyed before it returns; self turns null in
    // that case.
    QPointer<ScreenLottaries> self(this);
    ConfirmationOptions options;
    options.confirmLabel = AppStrings::lottaryDeleteConfirmAction();
    options.isDestructive = true;
    const std::optional<bool> answer = co_await showConfirmationDialog(
        this, AppStrings::lottaryDeleteConfirmTitle(), AppStrings::lottaryDeleteConfirmMessage(), options);
    // A dismissed dialog gives no answer and counts as a refusal, as does a destroyed screen, so
    // cubit_ is only used while the screen lives.
    if (!self || answer != true)
        co_return;
    co_await cubit_.deleteLottary(lottary);
}

void ScreenLottaries::openCreate() {
    // Read and cleared by showEvent when this screen becomes visible again.
    reloadOnReturn_ = true;
    kit::Navigator::of(this).push(QStringLiteral("/create_lottary"));
}

// The creation screen stands over this one while it is open; back here, the list loads again.
void ScreenLottaries::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layoutCards();
    if (reloadOnReturn_) {
        reloadOnReturn_ = false;
        kit::detach(cubit_.loadLottaries());
    }
}

} // namespace orvane
