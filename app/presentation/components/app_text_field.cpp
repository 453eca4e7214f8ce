#include "presentation/components/app_text_field.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/digits.h>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A box of several lines that takes no more than its maximum length. What is typed, pasted,
// dropped or composed is cut to the room left at the cursor, so that nothing already written is
// lost and the cursor and the undo steps stay where the edit was made.
class BoundedTextEdit : public QPlainTextEdit {
public:
    BoundedTextEdit(std::optional<int> maxLength, QWidget* parent)
        : QPlainTextEdit(parent)
        , max_(maxLength) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (max_ && room() < insertedBy(event)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        const int left = max_ ? qMax(0, room() + event->replacementLength()) : 0;
        if (!max_ || event->commitString().size() <= left) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(event->commitString().left(left), event->replacementStart(),
                            event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (!max_ || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        const QString fits = source->text().left(qMax(0, room()));
        if (!fits.isEmpty())
            insertPlainText(fits);
    }

private:
    // How many more characters fit, the selection counted as free: typing replaces it. A text
    // already longer than the maximum (set so) may be edited, but not made longer.
    int room() const {
        const QTextCursor cursor = textCursor();
        const int length = document()->characterCount() - 1;
        const int selected = cursor.selectionEnd() - cursor.selectionStart();
        return qMax(*max_ - (length - selected), selected);
    }
    // The characters a key would write into the box (the editor's own rule).
    static int insertedBy(QKeyEvent* event) {
        if (event == QKeySequence::InsertParagraphSeparator || event == QKeySequence::InsertLineSeparator)
            return 1;
        const QString text = event->text();
        if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t'))
            return int(text.size());
        return 0;
    }

    std::optional<int> max_;
};

} // namespace

bool AppTextField::takesNumbers(KeyboardType type) {
    return type == KeyboardType::number || type == KeyboardType::numberSigned ||
           type == KeyboardType::numberDecimal || type == KeyboardType::phone;
}

QString AppTextField::filterInput(KeyboardType type, const QString& text) {
    if (!takesNumbers(type))
        return text;
    // Dari and Pashto keyboards type Persian or Arabic-Indic digits: the field holds ASCII ones.
    QString ascii = kit::asciiDigits(text);
    if (type == KeyboardType::numberDecimal)
        ascii.replace(QChar(0x066B), QLatin1Char('.')); // the Arabic decimal separator
    if (type != KeyboardType::number)
        return ascii;
    QString digits;
    for (QChar c : ascii) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

AppTextField::AppTextField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!params_.label.isEmpty() || !params_.helperText.isEmpty())
        buildHeader(column);
    const int lines = qMax(1, params_.maxLines.value_or(1));
    if (lines > 1 || params_.keyboardType == KeyboardType::multiline)
        buildMultiLine(column, lines);
    else
        buildLine(column);
    buildBelow(column);
    alignWithForm();
}

// The label and the helper's info button above the field.
void AppTextField::buildHeader(QVBoxLayout* column) {
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    auto* label = new QLabel(params_.label, this);
    label->setObjectName(QStringLiteral("fieldLabel"));
    label->setTextFormat(Qt::PlainText);
    // The theme's small body text, legible on the form's white (at least 4.5:1).
    const AppTheme& theme = getLightTheme();
    applyTextStyle(label, theme, theme.styles.fieldLabel);
    // A label longer than its row wraps, clear of the info button; it never widens the form.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setWordWrap(true);
    header->addWidget(label, 1);
    label->setVisible(!params_.label.isEmpty());
    if (!params_.helperText.isEmpty()) {
        info_ = new QToolButton(this);
        info_->setObjectName(QStringLiteral("helperButton"));
        info_->setIcon(kit::glyphIcon(kit::Glyph::Info, theme.styles.formField.icon));
        info_->setIconSize(QSize(16, 16));
        info_->setAutoRaise(true);
        info_->setToolTip(params_.helperText);
        connect(info_, &QToolButton::clicked, this, [this] {
            const QString title = params_.label.isEmpty() ? AppStrings::info() : params_.label;
            kit::detach(showInfoDialog(this, title, params_.helperText));
        });
        header->addWidget(info_);
    }
    column->addLayout(header);
}

// A box of several lines.
void AppTextField::buildMultiLine(QVBoxLayout* column, int lines) {
    const AppTheme& theme = getLightTheme();
    multi_ = new BoundedTextEdit(params_.maxLength, this);
    multi_->setObjectName(QStringLiteral("fieldEdit"));
    multi_->setPlainText(params_.initialValue);
    multi_->setPlaceholderText(params_.hint);
    multi_->setReadOnly(params_.readOnly);
    multi_->setStyleSheet(fieldSheet("QPlainTextEdit", theme.styles.formField, theme.styles.fieldText.size));
    const int lineHeight = multi_->fontMetrics().lineSpacing();
    multi_->setFixedHeight(lineHeight * lines + 24);
    connect(multi_, &QPlainTextEdit::textChanged, this, &AppTextField::onEdited);
    column->addWidget(multi_);
}

// A one-line box with its icons, keyboard hints and suffix.
void AppTextField::buildLine(QVBoxLayout* column) {
    const AppTheme& theme = getLightTheme();
    line_ = new QLineEdit(this);
    line_->setObjectName(QStringLiteral("fieldEdit"));
    line_->setText(filterInput(params_.keyboardType, params_.initialValue));
    line_->setPlaceholderText(params_.hint);
    line_->setReadOnly(params_.readOnly);
    if (params_.maxLength)
        line_->setMaxLength(*params_.maxLength);
    const FieldStyle& field = theme.styles.formField;
    if (params_.outlined) {
        // The form field's size and padding, on white within the outlined fields' line.
        FieldStyle outline = field;
        outline.fill = theme.styles.outlinedSearch.fill;
        outline.border = theme.styles.outlinedSearch.border;
        const QMargins focused = outline.padding - QMargins(1, 1, 1, 1); // the wider line takes it
        line_->setStyleSheet(fieldSheet("QLineEdit", outline, theme.styles.fieldText.size) +
                             QStringLiteral(" QLineEdit:focus { border: 2px solid %1; padding: %2px %3px; }")
                                 .arg(cssColor(theme.styles.focusLine))
                                 .arg(focused.top())
                                 .arg(focused.left()));
    } else {
        line_->setStyleSheet(fieldSheet("QLineEdit", field, theme.styles.fieldText.size));
    }
    if (params_.prefixIcon)
        line_->addAction(kit::glyphIcon(*params_.prefixIcon, field.icon), QLineEdit::LeadingPosition);
    if (params_.suffixIcon)
        line_->addAction(kit::glyphIcon(*params_.suffixIcon, field.icon), QLineEdit::TrailingPosition);
    switch (params_.keyboardType) {
    case KeyboardType::number:
        line_->setInputMethodHints(Qt::ImhDigitsOnly);
        break;
    case KeyboardType::numberSigned:
    case KeyboardType::numberDecimal:
        line_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case KeyboardType::phone:
        line_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        break;
    case KeyboardType::email:
        line_->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        break;
    case KeyboardType::url:
        line_->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        break;
    default:
        break;
    }
    connect(line_, &QLineEdit::textEdited, this, &AppTextField::onEdited);
    // Enter does the form's action (its primary button, see kit::EnterSubmits); Tab moves on.
    connect(line_, &QLineEdit::returnPressed, this, &AppTextField::submitted);
    if (!params_.suffixText.isEmpty()) {
        // Inside the filled box at its trailing end, within its padding; the text stops short of
        // it. A layout's margins do not follow the reading direction, so both sides keep it.
        auto* inside = new QHBoxLayout(line_);
        inside->setContentsMargins(field.padding.left(), 0, field.padding.right(), 0);
        inside->addStretch(1);
        suffix_ = new QLabel(params_.suffixText, line_);
        suffix_->setObjectName(QStringLiteral("fieldSuffix"));
        applyTextStyle(suffix_, theme, theme.styles.fieldNote);
        suffix_->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(suffix_);
        placeSuffix();
    }
    column->addWidget(line_);
}

// The error text and the length counter below the field.
void AppTextField::buildBelow(QVBoxLayout* column) {
    const AppTheme& theme = getLightTheme();
    auto* below = new QHBoxLayout;
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("fieldError"));
    applyTextStyle(error_, theme, theme.styles.fieldError);
    error_->setWordWrap(true);
    error_->hide();
    below->addWidget(error_, 1);
    if (params_.maxLength) {
        counter_ = new QLabel(this);
        counter_->setObjectName(QStringLiteral("fieldCounter"));
        below->addWidget(counter_, 0, Qt::AlignTrailing);
        updateCounter();
    }
    column->addLayout(below);
}

void AppTextField::placeSuffix() {
    if (!suffix_)
        return;
    const int room = suffix_->sizeHint().width() + 8;
    if (isRightToLeft())
        line_->setTextMargins(room, 0, 0, 0);
    else
        line_->setTextMargins(0, 0, room, 0);
}

// The text starts on the form's side whatever its own direction: a number or a Latin name in a
// right-to-left form sits under its label, not at the far end of the box.
void AppTextField::alignWithForm() {
    const Qt::Alignment side = leadingAlignment(this) & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
    if (line_) {
        line_->setAlignment(side | Qt::AlignVCenter);
    } else if (multi_) {
        QTextOption option = multi_->document()->defaultTextOption();
        option.setAlignment(side);
        multi_->document()->setDefaultTextOption(option);
    }
}

void AppTextField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        placeSuffix();
        alignWithForm();
    }
}

void AppTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (params_.autofocus) {
        params_.autofocus = false;
        if (line_)
            line_->setFocus(Qt::OtherFocusReason);
        else if (multi_)
            multi_->setFocus(Qt::OtherFocusReason);
    }
}

QString AppTextField::text() const {
    return line_ ? line_->text() : multi_->toPlainText();
}

void AppTextField::setText(const QString& text) {
    if (line_)
        line_->setText(filterInput(params_.keyboardType, text));
    else
        multi_->setPlainText(filterInput(params_.keyboardType, text));
    updateCounter();
}

void AppTextField::onEdited() {
    if (filtering_)
        return;
    const QString current = text();
    const QString filtered = filterInput(params_.keyboardType, current);
    QString shown = current;
    if (filtered != current) {
        filtering_ = true;
        if (line_) {
            const int cursor = line_->cursorPosition() - int(current.size() - filtered.size());
            line_->setText(filtered);
            line_->setCursorPosition(qMax(0, cursor));
        } else {
            multi_->setPlainText(filtered);
            multi_->moveCursor(QTextCursor::End);
        }
        filtering_ = false;
        shown = filtered;
    }
    // Edits are cut to fit as they are made. A text set longer than the maximum stays whole: the
    // counter shows it over, and the vendor shortens it.
    updateCounter();
    if (params_.onChanged)
        params_.onChanged(shown);
}

void AppTextField::updateCounter() {
    if (!counter_)
        return;
    const qsizetype length = text().size();
    counter_->setText(QStringLiteral("%1/%2").arg(length).arg(*params_.maxLength));
    // Over the maximum (a text set so), in the error colour.
    const bool over = length > *params_.maxLength;
    if (counterOver_ == over)
        return;
    counterOver_ = over;
    const AppTheme& theme = getLightTheme();
    applyTextStyle(counter_, theme, over ? theme.styles.fieldError : theme.styles.fieldCounter);
}

bool AppTextField::validate() {
    const std::optional<QString> message = params_.validator ? params_.validator(text()) : std::nullopt;
    error_->setText(message.value_or(QString()));
    error_->setVisible(message.has_value());
    return !message.has_value();
}

void AppTextField::save() {
    if (params_.onSaved)
        params_.onSaved(text());
}

QString AppTextField::errorText() const {
    return error_->isHidden() ? QString() : error_->text();
}

} // namespace orvane
