#pragma once

#include <kit/core/l10n/localization.h>

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

namespace orvane {

class AppElevatedButton;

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

// The first page of a fresh installation: the vendor picks one of the app's languages; it is stored,
// the texts switch, and the sign-in page follows. Nothing is preselected.
class ScreenLanguageSelection : public QWidget {
    Q_OBJECT
public:
    explicit ScreenLanguageSelection(QWidget* parent = nullptr);

    // The continue action: stores the code, switches the locale, goes to "/auth"; a failure shows
    // the generic message. Nothing while busy or before a choice.
    void _applySelection();

    const QList<LanguageCard*>& cards() const { return cards_; }
    AppElevatedButton* continueButton() const { return continue_; }
    std::optional<QString> selectedCode() const { return selectedCode_; }
    bool isBusy() const { return busy_; }

private:
    void select(int index);
    void showState();

    QList<LanguageCard*> cards_;
    AppElevatedButton* continue_ = nullptr;
    std::optional<QString> selectedCode_;
    std::optional<kit::AppLocale> selectedLocale_;
    bool busy_ = false;
};

} // namespace orvane
