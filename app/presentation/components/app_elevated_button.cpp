#include "presentation/components/app_elevated_button.h"

#include "presentation/components/loading_state.h"
#include "presentation/themes/app_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>

namespace orvane {

QString elevatedButtonStyle(int height) {
    const ButtonTheme button = getLightTheme().elevatedButton;
    // Qt drops a radius above half the height (square corners): half the height is the pill.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %4px;"
                          " padding: 8px 12px; font-size: 16px; font-weight: bold; }"
                          "QPushButton:disabled { background: %3; }")
        .arg(button.background.name(), button.foreground.name(), button.disabledBackground.name())
        .arg(height / 2);
}

AppElevatedButton::AppElevatedButton(std::function<void()> onPressed, const QString& label, bool isLoading,
                                     QWidget* parent)
    : QPushButton(parent)
    , onPressed_(std::move(onPressed))
    , label_(label) {
    setObjectName(QStringLiteral("appElevatedButton"));
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(elevatedButtonStyle(48));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spinner_ = new LoadingState(this, 24);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
    connect(this, &QPushButton::clicked, this, [this] {
        if (!loading_ && onPressed_)
            onPressed_();
    });
    setLoading(isLoading);
}

void AppElevatedButton::setLoading(bool loading) {
    loading_ = loading;
    setText(loading ? QString() : label_);
    spinner_->setVisible(loading);
    setEnabled(!loading);
}

} // namespace orvane
