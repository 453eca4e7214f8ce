/*
 * Lays out the empty-list view in one centred column: a muted icon box, the fixed no-data title, a
 * description and an action pill. The description and the pill's label each fall back to a default
 * string when their Params text is empty.
 */
#include "presentation/components/empty_state.h"

#include "presentation/components/action_pill.h"
#include "presentation/components/pill_button.h"
#include "presentation/components/state_icon_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

EmptyState::EmptyState(Params params, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    const AppTheme& theme = getLightTheme();
    // The icon ink is the surface text colour at 40% alpha, lighter than the title below it.
    QColor muted = theme.colorScheme.onSurface;
    muted.setAlphaF(0.4);
    column->addWidget(makeStateIconBox(params.icon, muted, this), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    // The title is the same text whatever the params; only the description, icons and action label
    // vary.
    auto* title = new QLabel(AppStrings::dashboardNoDataAvailable(), this);
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    applyTextStyle(title, theme, theme.styles.stateTitle);
    column->addWidget(title);
    auto* description = new QLabel(
        params.description.isEmpty() ? AppStrings::clickToRefreshDescription() : params.description, this);
    description->setObjectName(QStringLiteral("emptyDescription"));
    description->setTextFormat(Qt::PlainText);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    applyTextStyle(description, theme, theme.styles.stateDescription);
    column->addWidget(description);
    column->addSpacing(8);
    // The pill shows even without an action; it then does nothing.
    auto* pill = makeActionPill(
        params.actionIcon,
        params.actionLabel.isEmpty() ? AppStrings::dashboardClickToRefresh() : params.actionLabel, this);
    // The callback is copied into the lambda, so it outlives params, which is destroyed when the
    // constructor returns.
    if (params.onRefresh)
        connect(pill, &PillButton::clicked, this, [run = params.onRefresh] { run(); });
    column->addWidget(pill, 0, Qt::AlignHCenter);
}

} // namespace orvane
