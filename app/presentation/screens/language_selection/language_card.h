#pragma once

#include <kit/core/l10n/localization.h>

#include <QAbstractButton>
#include <QString>

#include <vector>

namespace orvane {

// One language the app speaks, as the selection page offers it.
struct LanguageOption {
    QString code; // stored under language_code
    kit::AppLocale locale;
    QString (*label)();
    QString ownName; // the language's name in itself
};

// Dari, Pashto, English, in this order.
const std::vector<LanguageOption>& languageOptions();

// One option: its label over its own name, a check mark and a primary border when selected.
class LanguageCard : public QAbstractButton {
    Q_OBJECT
public:
    LanguageCard(const LanguageOption& option, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const LanguageOption& option_;
    bool selected_ = false;
    bool showFocus_ = false; // the ring shows for the keyboard, not for a click
};

} // namespace orvane
