#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace orvane {

class AppImage;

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
    // The stored picture's stand-in text, changed without asking for the picture again.
    void setFallbackText(const QString& text);

signals:
    void addAsked();

private:
    QWidget* emptyPicture();

    QWidget* preview_ = nullptr;
    QLabel* pickedName_ = nullptr;
    QPointer<AppImage> stored_; // the stored picture shown, if any
};

} // namespace orvane
