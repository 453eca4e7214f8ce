#pragma once

#include "presentation/screens/language_selection/language_card.h"

#include <kit/core/l10n/localization.h>

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orvane {

class AppElevatedButton;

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
    void buildHeading(QVBoxLayout* column, QWidget* page);
    QWidget* buildOptions(QWidget* page);
    void buildFooter(QVBoxLayout* column, QWidget* page);
    void select(int index);
    void showState();

    QList<LanguageCard*> cards_;
    AppElevatedButton* continue_ = nullptr;
    std::optional<QString> selectedCode_;
    std::optional<kit::AppLocale> selectedLocale_;
    bool busy_ = false;
};

} // namespace orvane
