#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QVBoxLayout;

namespace orvane {

// Keyboard kinds; the plain number kind (neither signed nor decimal) admits only the digits 0 to 9.
// Every number kind (phone included) writes Persian and Arabic-Indic digits as ASCII ones.
enum class KeyboardType { text, number, numberSigned, numberDecimal, phone, email, url, multiline };
enum class TextInputAction { next, done, search, send, newline };

// A labelled text field: an optional header (label and an info button with the helper text) over a
// lightly filled rounded field; the validator's message shows under it.
class AppTextField : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<std::optional<QString>(const QString&)>;
    struct Params {
        QString hint;
        QString label;
        QString helperText;
        bool readOnly = false;
        std::optional<int> maxLines;
        std::optional<int> maxLength;
        QString initialValue;
        std::optional<kit::Glyph> prefixIcon;
        std::optional<kit::Glyph> suffixIcon;
        QString suffixText;
        Validator validator;
        std::function<void(const QString&)> onSaved;
        std::function<void(const QString&)> onChanged;
        KeyboardType keyboardType = KeyboardType::text;
        TextInputAction textInputAction = TextInputAction::next;
        bool autofocus = false;
        // A white box with a thin line (wider while focused), not the lightly filled one.
        bool outlined = false;
    };
    explicit AppTextField(Params params, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // Runs the validator and shows its message; true when there is none.
    bool validate();
    void save();
    QString errorText() const;

    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* textEdit() const { return multi_; }
    QToolButton* infoButton() const { return info_; }

    // Keeps only what the keyboard kind admits, digits in ASCII.
    static QString filterInput(KeyboardType type, const QString& text);
    static bool takesNumbers(KeyboardType type);

signals:
    // Enter in a one-line field.
    void submitted();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Build steps of the constructor, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildMultiLine(QVBoxLayout* column, int lines);
    void buildLine(QVBoxLayout* column);
    void buildBelow(QVBoxLayout* column);
    void onEdited();
    void updateCounter();
    void placeSuffix(); // keeps the text clear of the suffix on the trailing side
    void alignWithForm();

    Params params_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    QToolButton* info_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* suffix_ = nullptr;
    bool filtering_ = false;
    std::optional<bool> counterOver_; // the counter's look: unset until first set
};

} // namespace orvane
