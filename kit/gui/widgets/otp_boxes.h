#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

namespace kit {

// How the code boxes look. A transparent border colour draws no border.
struct OtpBoxStyle {
    QSize boxSize{56, 56};
    qreal radius = 12;
    int spacing = 10;
    QColor fill{Qt::transparent};
    QColor text{Qt::black};
    QColor emptyBorder{Qt::transparent};
    QColor filledBorder{Qt::transparent};
    QColor focusedBorder{Qt::black};
    QColor errorBorder{Qt::red};
    qreal borderWidth = 1;
    qreal focusedBorderWidth = 2;
    int digitAnimationMs = 180; // a typed digit grows into place; 0 shows it at once
};

// A row of one-time-code boxes, one digit each, filled from the first box on. Codes are read left to
// right in every language, so the row never mirrors. Only ASCII, Persian and Arabic-Indic digits are
// taken, stored as ASCII; a paste fills the boxes with the digits it holds. Enter with every box
// filled completes the code again (a retry after a refused code).
class OtpBoxes : public QWidget {
    Q_OBJECT
public:
    explicit OtpBoxes(int length = 6, QWidget* parent = nullptr);

    int length() const { return length_; }
    // The digits entered so far, ASCII only.
    QString code() const { return code_; }
    // Replaces the code with the digits of text (at most length); emits as typing would.
    void setCode(const QString& text);
    void clear() { setCode(QString()); }

    void setStyle(const OtpBoxStyle& style);
    const OtpBoxStyle& style() const { return style_; }
    // Filled boxes take the error border while set.
    void setError(bool error);
    bool hasError() const { return error_; }
    // While disabled, typing, pasting and deleting do nothing.
    void setInputEnabled(bool enabled);
    bool inputEnabled() const { return inputEnabled_; }

    // The box that takes the next digit, or -1 when all are filled.
    bool isAnimating() const { return animatedIndex_ >= 0; }
    int nextIndex() const { return code_.size() < length_ ? int(code_.size()) : -1; }
    QRect boxRect(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The ASCII digit of c (ASCII, Persian or Arabic-Indic digit), or a null char.
    static QChar asciiDigit(QChar c);

signals:
    void codeChanged(const QString& code);
    // The last box was filled.
    void completed(const QString& code);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void append(const QString& text);
    void replace(const QString& code, int animatedFrom);
    QColor borderOf(int index) const;

    int length_;
    QString code_;
    OtpBoxStyle style_;
    bool error_ = false;
    bool inputEnabled_ = true;
    int animatedIndex_ = -1;
    QVariantAnimation digitAnimation_;
};

} // namespace kit
