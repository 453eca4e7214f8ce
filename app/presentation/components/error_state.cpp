/*
 * Builds the error view as a centred column: a muted error icon box, the message clamped to three
 * lines by a local label class, and a retry pill only when a retry callback is given. The message
 * goes through translation, so the caller may pass a key or ready text.
 */
#include "presentation/components/error_state.h"

#include "presentation/components/action_pill.h"
#include "presentation/components/pill_button.h"
#include "presentation/components/state_icon_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/l10n/localization.h>

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

// At most three lines, the last cut with an ellipsis.
class ClampedLabel : public QLabel {
public:
    ClampedLabel(QString text, int maxLines, QWidget* parent)
        : QLabel(parent)
        , full_(std::move(text))
        , maxLines_(maxLines) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setText(full_);
    }
    const QString& fullText() const { return full_; }

protected:
    // Works from the full text on every resize, so widening the label can bring cut words back.
    // Each pass chops about a twentieth of what is left, never less than one character, until the
    // wrapped height fits maxLines lines; e.g. 200 characters lose 10, then 9.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QFontMetrics metrics(font());
        const int limit = metrics.lineSpacing() * maxLines_;
        QString shown = full_;
        while (shown.size() > 1 &&
               metrics.boundingRect(QRect(0, 0, width(), 100000), Qt::TextWordWrap, shown).height() > limit)
            shown.chop(qMax<qsizetype>(1, shown.size() / 20));
        // The ellipsis is added only when something was cut; trimming first keeps it from
        // following a space.
        const QString text = shown == full_ ? full_ : shown.trimmed() + QChar(0x2026);
        // Only a changed text is set, so a resize that keeps the same fit does not reset the
        // label.
        if (text != this->text())
            setText(text);
    }

private:
    QString full_;
    int maxLines_;
};

} // namespace

ErrorState::ErrorState(Params params, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    const AppTheme& theme = getLightTheme();
    QColor muted = theme.colorScheme.error;
    muted.setAlphaF(0.7);
    QWidget* box = makeStateIconBox(params.icon, muted, this);
    box->setAccessibleName(QStringLiteral("Error"));
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    // A text that is no key comes back unchanged from the translation.
    const QString text =
        params.message.isEmpty() ? AppStrings::errorGenericPleaseTryAgain() : kit::tr(params.message);
    auto* message = new ClampedLabel(text, 3, this);
    message->setObjectName(QStringLiteral("errorStateMessage"));
    applyTextStyle(message, theme, theme.styles.stateTitle);
    column->addWidget(message);
    if (params.onRetry) {
        column->addSpacing(8);
        auto* pill = makeActionPill(kit::Glyph::Refresh, AppStrings::retry(), this);
        connect(pill, &PillButton::clicked, this, [run = params.onRetry] { run(); });
        column->addWidget(pill, 0, Qt::AlignHCenter);
    }
}

} // namespace orvane
