#pragma once

#include <QByteArray>
#include <QWidget>

#include <optional>

class QLabel;

namespace orvane {

// The food form's picture card: the picture (picked, stored or none yet), the add button and the
// picked file's name.
class FoodImageCard : public QWidget {
    Q_OBJECT
public:
    explicit FoodImageCard(QWidget* parent = nullptr);

    // The picked bytes when there are some, else the stored picture at url (its stand-in shows
    // fallbackText), else the empty box; and the picked file's name when a file is picked.
    void showPicture(const std::optional<QByteArray>& picked, const std::optional<QString>& url,
                     const QString& fallbackText, const std::optional<QString>& pickedName);

signals:
    void addAsked();

private:
    QWidget* emptyPicture();

    QWidget* preview_ = nullptr;
    QLabel* pickedName_ = nullptr;
};

} // namespace orvane
