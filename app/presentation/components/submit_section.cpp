/*
 * Stacks an optional error line over a 40-pixel submit button. While loading, the button is
 * disabled, has no label, and holds a centred spinner in a layout of its own; otherwise a click
 * runs onSubmit. shownButtonIn finds the first section under a holder that is visible within its
 * window.
 */
#include "presentation/components/submit_section.h"

#include "presentation/components/pill_button.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/spinner.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

SubmitSection::SubmitSection(Params params, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const AppTheme& theme = getLightTheme();
    if (!params.errorText.isEmpty()) {
        auto* error = new QLabel(params.errorText, this);
        error->setObjectName(QStringLiteral("submitError"));
        error->setTextFormat(Qt::PlainText);
        error->setWordWrap(true);
        applyTextStyle(error, theme, theme.styles.errorLine);
        column->addWidget(error);
    }
    // An empty label while loading keeps the text from showing behind the spinner.
    button_ = new PillButton(theme.styles.raisedPill, params.isLoading ? QString() : params.label, this);
    button_->setObjectName(QStringLiteral("submitButton"));
    button_->setFixedHeight(40);
    button_->setEnabled(!params.isLoading);
    if (params.isLoading) {
        auto* inside = new QHBoxLayout(button_);
        inside->setContentsMargins(0, 0, 0, 0);
        auto* spinner = new kit::Spinner(button_, 24, 3);
        spinner->setColor(theme.colorScheme.onPrimary);
        inside->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (params.onSubmit) {
        // With this as context, the connection ends when the section is destroyed; a null onSubmit
        // leaves the button unconnected.
        connect(button_, &QAbstractButton::clicked, this, [run = params.onSubmit] { run(); });
    }
    column->addWidget(button_);
}

QAbstractButton* SubmitSection::shownButtonIn(const QWidget* holder) {
    if (!holder)
        return nullptr;
    for (SubmitSection* section : holder->findChildren<SubmitSection*>()) {
        // A hidden, replaced section is skipped; the first visible one in findChildren order wins.
        if (section->isVisibleTo(holder->window()))
            return section->button();
    }
    return nullptr;
}

} // namespace orvane
