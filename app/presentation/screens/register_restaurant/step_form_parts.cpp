/*
 * Shared building blocks for the registration steps: a themed plain-text label, a scrolling column
 * that the caller fills, and a helper that reduces a picker result to a single file.
 */
#include "presentation/screens/register_restaurant/step_form_parts.h"

#include "presentation/themes/app_theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

QLabel* stepFieldLabel(const QString& text, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(theme.font(theme.textTheme.titleSmall));
    return label;
}

// The step gets a zero-margin outer layout holding a frameless scroll area that resizes its
// content and never scrolls sideways. The returned column sits on the content widget, with 16 px
// padding and 10 px spacing, so whatever the caller adds scrolls vertically.
QVBoxLayout* stepScrollingColumn(QWidget* step) {
    auto* outer = new QVBoxLayout(step);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(step);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return column;
}

// A cancelled pick and an empty list both give nullopt; any file after the first is dropped.
std::optional<kit::PickedFile> firstPicked(const std::optional<QList<kit::PickedFile>>& files) {
    if (!files || files->isEmpty())
        return std::nullopt;
    return files->first();
}

} // namespace orvane
