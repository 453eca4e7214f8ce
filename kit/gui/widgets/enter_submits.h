#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QWidget;

namespace kit {

// Enter (or Return) pressed in a form does what the form's primary button does, when that button is
// shown and enabled. The key is taken where the field that has the focus leaves it: a line edit, a
// drop-down or the code boxes pass it on to the form, a box of several lines keeps it for its new
// lines. A focused push button under the form takes Enter for itself, as Space would.
class EnterSubmits : public QObject {
    Q_OBJECT
public:
    // The button of the moment (a stepper's current step, a search or a verify button), or null.
    using Primary = std::function<QAbstractButton*()>;

    // Binds Enter under form to primary; lives as long as form. A binding nearer to the field wins.
    static EnterSubmits* install(QWidget* form, QAbstractButton* primary);
    static EnterSubmits* install(QWidget* form, Primary primary);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EnterSubmits(QWidget* form, Primary primary);

    QPointer<QWidget> form_;
    Primary primary_;
};

} // namespace kit
