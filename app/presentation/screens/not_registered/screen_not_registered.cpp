/*
 * Builds a centred column with an error icon, a title, a message and one button, and runs a close
 * sequence when the button is tapped. onClose() wipes the stored sign-in through the AuthCubit
 * found by lookup, then signs out from the root and asks the platform to pop the app. A wipe that
 * throws is logged and stops the sequence, leaving the page open for another try. running_ keeps a
 * second tap from starting a new run while one is being awaited.
 */
#include "presentation/screens/not_registered/screen_not_registered.h"

#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/router/navigator_key.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/system_chrome.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/widgets/glyph.h>

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLabel* centredText(const QString& text, const TextStyle& style, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Plain text keeps the strings from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    applyTextStyle(label, getLightTheme(), style);
    return label;
}

} // namespace

ScreenNotRegistered::ScreenNotRegistered(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenNotRegistered"));
    const AppTheme& theme = getLightTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addStretch();

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("notRegisteredIcon"));
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::ErrorOutline, 80, theme.colorScheme.error));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addWidget(centredText(AppStrings::notRegisteredTitle(), theme.textTheme.headlineMedium,
                                  "notRegisteredTitle", this));
    column->addWidget(centredText(AppStrings::notRegisteredMessage(), theme.textTheme.bodyLarge,
                                  "notRegisteredMessage", this));

    button_ = new QPushButton(AppStrings::notRegisteredButton(), this);
    button_->setObjectName(QStringLiteral("notRegisteredButton"));
    button_->setCursor(Qt::PointingHandCursor);
    button_->setMinimumWidth(160); // the theme's raised button
    connect(button_, &QPushButton::clicked, this, [this] { kit::detach(onClose()); });
    column->addSpacing(8);
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addStretch();
}

QCoro::Task<> ScreenNotRegistered::onClose() {
    // A tap while a run is in progress is ignored.
    if (running_)
        co_return;
    running_ = true;
    // self guards each write to running_ after an await, since the widget may be gone by then.
    QPointer<ScreenNotRegistered> self(this);
    try {
        co_await kit::lookup<AuthCubit>(this).wipeSecureStore();
    } catch (const std::exception& e) {
        // Nothing was wiped for sure: the vendor stays and may try again.
        qWarning().noquote() << QStringLiteral("Deleting the stored sign-in failed: ") +
                                    QString::fromUtf8(e.what());
        // Clearing the flag lets the next tap try the wipe again.
        if (self)
            self->running_ = false;
        co_return;
    }
    // Sign-out and closing run only after a wipe that did not throw.
    co_await _invokeSignOut();
    kit::SystemNavigator::pop();
    if (self)
        self->running_ = false;
}

// Static: it touches nothing of this widget, so it can run after the page is gone.
QCoro::Task<> ScreenNotRegistered::_invokeSignOut() {
    co_await invokeSignOutFromRoot();
}

} // namespace orvane
