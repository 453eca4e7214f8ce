#include "presentation/components/menu_card.h"

#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

QFrame* menuCard(QWidget* parent, const char* objectName, int radius) {
    auto* card = new QFrame(parent);
    card->setObjectName(QLatin1String(objectName));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: %3px; }")
            .arg(QLatin1String(objectName), colors::grey200.name())
            .arg(radius));
    return card;
}

QVBoxLayout* cardColumn(QFrame* card, int margin, int spacing) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    return column;
}

QLabel* cardTitle(const QString& text, QWidget* parent, int size) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(
        QStringLiteral("font-size: %1px; font-weight: bold; color: black; border: none;").arg(size));
    return label;
}

QLabel* cardText(const QString& text, QWidget* parent, int maxLines) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 13px; color: %1; border: none;")
                             .arg(getLightTheme().colorScheme.onSurfaceVariant.name()));
    if (maxLines > 0)
        label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * maxLines + 4);
    return label;
}

} // namespace orvane
