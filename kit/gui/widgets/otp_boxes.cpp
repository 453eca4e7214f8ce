/*
 * Keeps a digit string of fixed length and paints one rounded box per digit, fed by keys, the
 * input method and the clipboard. Every change goes through replace. replace stores the code,
 * starts the grow animation for newly added digits, repaints, and emits codeChanged, plus
 * completed when every box is full. setCode and append both reduce their input to ASCII digits and
 * clip it at the length before calling replace. setCode replaces the whole code; append keeps what
 * is there and animates from the first new box. Painting chooses each box's border from the code,
 * focus, error and enabled state.
 */
#include "kit/gui/widgets/otp_boxes.h"

#include "kit/core/support/digits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kit {

OtpBoxes::OtpBoxes(int length, QWidget* parent)
    : QWidget(parent)
    , length_(std::max(1, length)) {
    // The code reads left to right whatever the app's direction.
    setLayoutDirection(Qt::LeftToRight);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The value runs from 0 to 1 and paintEvent uses it as the scale of the growing digits.
    digitAnimation_.setStartValue(0.0);
    digitAnimation_.setEndValue(1.0);
    digitAnimation_.setEasingCurve(QEasingCurve::InQuad);
    connect(&digitAnimation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Resetting animatedIndex_ makes the last frame draw every digit at full size.
    connect(&digitAnimation_, &QVariantAnimation::finished, this, [this] {
        animatedIndex_ = -1;
        update();
    });
}

QChar OtpBoxes::asciiDigit(QChar c) {
    return kit::asciiDigit(c);
}

void OtpBoxes::setCode(const QString& text) {
    QString digits;
    for (QChar c : text) {
        // Non-digits are dropped and digits beyond the length ignored. Example: length 6 and
        // "12-34 56 78" give "123456".
        const QChar d = asciiDigit(c);
        if (!d.isNull() && digits.size() < length_)
            digits.append(d);
    }
    replace(digits, -1);
}

void OtpBoxes::setStyle(const OtpBoxStyle& style) {
    style_ = style;
    updateGeometry();
    update();
}

void OtpBoxes::setError(bool error) {
    if (error_ == error)
        return;
    error_ = error;
    update();
}

void OtpBoxes::setInputEnabled(bool enabled) {
    inputEnabled_ = enabled;
    update();
}

QRect OtpBoxes::boxRect(int index) const {
    const int x = index * (style_.boxSize.width() + style_.spacing);
    return {QPoint(x, 0), style_.boxSize};
}

QSize OtpBoxes::sizeHint() const {
    // Example: the default style with 6 boxes gives 6*56 + 5*10 = 386 by 56.
    return {length_ * style_.boxSize.width() + (length_ - 1) * style_.spacing, style_.boxSize.height()};
}

QVariant OtpBoxes::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImCursorRectangle:
        // Points the input method at the box taking the next digit, or at the last box when full.
        // Example: code "123" gives box 3, and a full code gives box length-1.
        return boxRect(std::max(0, std::min(int(code_.size()), length_ - 1)));
    case Qt::ImSurroundingText:
        return code_;
    case Qt::ImCursorPosition:
    // Editing only ever happens at the end, so the cursor and anchor sit after the last digit.
    case Qt::ImAnchorPosition:
        return int(code_.size());
    case Qt::ImEnabled:
        return inputEnabled_;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void OtpBoxes::append(const QString& text) {
    QString next = code_;
    for (QChar c : text) {
        const QChar d = asciiDigit(c);
        if (!d.isNull() && next.size() < length_)
            next.append(d);
    }
    // Animating from the old size makes only the new digits grow. Example: "12" plus "345"
    // animates boxes 2, 3 and 4 together.
    replace(next, int(code_.size()));
}

void OtpBoxes::replace(const QString& code, int animatedFrom) {
    // An unchanged code emits nothing, not even completed.
    if (code == code_)
        return;
    code_ = code;
    // Stopping first snaps any digit still growing to full size before a new animation starts.
    digitAnimation_.stop();
    animatedIndex_ = -1;
    // No digit is animated when nothing was added at or after animatedFrom, as after a backspace.
    if (animatedFrom >= 0 && animatedFrom < code_.size() && style_.digitAnimationMs > 0) {
        animatedIndex_ = animatedFrom;
        digitAnimation_.setDuration(style_.digitAnimationMs);
        digitAnimation_.start();
    }
    update();
    emit codeChanged(code_);
    // every new full code counts, also one pasted over a refused one
    if (code_.size() == length_)
        emit completed(code_);
}

void OtpBoxes::keyPressEvent(QKeyEvent* event) {
    // Paste is checked first and is consumed even while input is disabled.
    if (event->matches(QKeySequence::Paste)) {
        if (inputEnabled_) {
            const QString pasted = QGuiApplication::clipboard()->text();
            // A whole code replaces what was typed; a piece of one goes on from the next box.
            QString digits;
            // Digits are counted here and converted later by setCode or append. Example: with
            // length 6, "Code: 482 913" holds 6 digits and replaces the code, while "48" is
            // appended.
            for (QChar c : pasted) {
                if (!asciiDigit(c).isNull())
                    digits.append(c);
            }
            if (digits.size() >= length_)
                setCode(digits);
            else
                append(digits);
        }
        event->accept();
        return;
    }
    // Enter is only handled when every box is full; otherwise it falls through to the base class.
    // Auto-repeat is ignored, so holding the key does not resend the code.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && code_.size() == length_) {
        if (inputEnabled_ && !event->isAutoRepeat())
            emit completed(code_);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        if (inputEnabled_ && !code_.isEmpty())
            replace(code_.left(code_.size() - 1), -1);
        event->accept();
        return;
    }
    const QString text = event->text();
    // With Ctrl, Alt or Meta held, a digit key is treated as a shortcut and passed on.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!shortcut && text.size() == 1 && !asciiDigit(text.at(0)).isNull()) {
        if (inputEnabled_)
            append(text);
        event->accept();
        return;
    }
    // Anything not handled above goes to the base class, which passes it on to the parent.
    QWidget::keyPressEvent(event);
}

void OtpBoxes::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is taken; preedit text is ignored. The event is accepted even while
    // input is disabled.
    if (inputEnabled_ && !event->commitString().isEmpty())
        append(event->commitString());
    event->accept();
}

void OtpBoxes::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void OtpBoxes::focusInEvent(QFocusEvent* event) {
    // The focused border depends on focus, so gaining or losing it needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void OtpBoxes::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

QColor OtpBoxes::borderOf(int index) const {
    // The next empty box takes the focus border first, then filled boxes, then empty ones. When
    // the code is full nextIndex is -1, so no box is focused.
    if (hasFocus() && inputEnabled_ && index == nextIndex())
        return style_.focusedBorder;
    if (index < code_.size())
        return error_ ? style_.errorBorder : style_.filledBorder;
    return style_.emptyBorder;
}

void OtpBoxes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont digitFont = font();
    // Two fifths of the box height with a floor of 10px. Example: 56 gives 22.
    digitFont.setPixelSize(std::max(10, style_.boxSize.height() * 2 / 5));
    digitFont.setWeight(QFont::DemiBold);
    p.setFont(digitFont);
    for (int i = 0; i < length_; ++i) {
        const QColor border = borderOf(i);
        const bool focused = hasFocus() && inputEnabled_ && i == nextIndex();
        // A transparent border gets width 0 and no pen, and the box is then not inset.
        const qreal width =
            border.alpha() == 0 ? 0 : (focused ? style_.focusedBorderWidth : style_.borderWidth);
        // Insetting by half the pen width keeps the stroke inside the box rectangle.
        const QRectF box = QRectF(boxRect(i)).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        p.setPen(width > 0 ? QPen(border, width) : QPen(Qt::NoPen));
        p.setBrush(style_.fill);
        p.drawRoundedRect(box, style_.radius, style_.radius);
        if (i >= code_.size())
            continue;
        p.save();
        // Every box from animatedIndex_ on scales about its centre by the animation's current
        // value.
        if (animatedIndex_ >= 0 && i >= animatedIndex_) {
            const qreal scale = digitAnimation_.currentValue().toReal();
            const QPointF centre = box.center();
            p.translate(centre);
            p.scale(scale, scale);
            p.translate(-centre);
        }
        p.setPen(style_.text);
        p.drawText(box, Qt::AlignCenter, QString(code_.at(i)));
        p.restore();
    }
}

} // namespace kit
