#include "presentation/components/removable_chip.h"

#include "presentation/themes/app_theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace orvane {

RemovableChip::RemovableChip(const QString& text, std::optional<kit::Glyph> leading, QWidget* parent)
    : QFrame(parent)
    , body_(new QPushButton(text, this))
    , remove_(new QPushButton(this)) {
    const AppTheme& theme = getLightTheme();
    setObjectName(QStringLiteral("removableChip"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 16px; }"
                                 "QPushButton { background: transparent; border: none; padding: 4px;"
                                 " min-height: 24px; color: %2; font-size: 14px; text-align: center; }"
                                 "QPushButton:disabled { color: %3; }")
                      .arg(colors::grey200.name(), colors::black.name(), colors::grey500.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(2);
    body_->setObjectName(QStringLiteral("chipBody"));
    body_->setCursor(Qt::PointingHandCursor);
    if (leading)
        body_->setIcon(kit::glyphIcon(*leading, theme.colorScheme.primary));
    remove_->setObjectName(QStringLiteral("chipRemove"));
    remove_->setCursor(Qt::PointingHandCursor);
    remove_->setIcon(kit::glyphIcon(kit::Glyph::Close, colors::grey700));
    remove_->setIconSize(QSize(14, 14));
    remove_->setFixedSize(24, 24);
    // No padding or minimum height of the chip's buttons here: they would push the mark below
    // the middle of its 24 square.
    remove_->setStyleSheet(QStringLiteral("QPushButton { padding: 0; min-height: 0; }"));
    row->addWidget(body_);
    row->addWidget(remove_);
}

} // namespace orvane
