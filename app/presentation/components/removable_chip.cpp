#include "presentation/components/removable_chip.h"

#include "presentation/components/pill_button.h"
#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kShortestChars = 4; // the fewest characters of the text a squeezed chip shows

} // namespace

RemovableChip::RemovableChip(const QString& text, std::optional<kit::Glyph> leading, QWidget* parent)
    : QFrame(parent) {
    const AppTheme& theme = getLightTheme();
    setObjectName(QStringLiteral("removableChip"));
    // A chip is one line: the text's line breaks show as blanks.
    body_ = new PillButton(theme.styles.inputChipLabel, onOneLine(text), this);
    remove_ = new PillButton(theme.styles.inputChipMark, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(2);
    body_->setObjectName(QStringLiteral("chipBody"));
    // The text is shown as written: an "&" in it is no shortcut.
    body_->setShortcut(QKeySequence());
    if (leading)
        body_->setIcon(kit::glyphIcon(*leading, theme.colorScheme.primary));
    // A long text ends in "…" within the row; the delete mark always has its place.
    const int whole = body_->sizeHint().width();
    const int around = whole - body_->fontMetrics().horizontalAdvance(body_->text()); // padding and icon
    body_->setMinimumWidth(
        std::min(whole, around + body_->fontMetrics().averageCharWidth() * kShortestChars));
    remove_->setObjectName(QStringLiteral("chipRemove"));
    remove_->setIcon(kit::glyphIcon(kit::Glyph::Close, theme.styles.inputChipMark.text.color));
    remove_->setFixedSize(24, 24);
    row->addWidget(body_);
    row->addWidget(remove_);
}

QAbstractButton* RemovableChip::body() const {
    return body_;
}

QAbstractButton* RemovableChip::removeButton() const {
    return remove_;
}

void RemovableChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), getLightTheme().styles.inputChip);
}

} // namespace orvane
