#pragma once

#include <kit/core/support/picked_file.h>

#include <QImage>
#include <QWidget>

#include <optional>

namespace orvane {

using PickedFile = kit::PickedFile;

class AppImage;

// A dotted upload box that previews a picked file or a stored picture; it has no tap action of its own.
class DottedPickerBox : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::optional<PickedFile> file;
        QString imageUrl;
        QString label;
        int height = 150;
    };
    // document: a picked file that is not a picture, shown by a file icon and its name.
    enum class Shows { file, memory, network, invitation, document };

    explicit DottedPickerBox(Params params, QWidget* parent = nullptr);
    Shows shows() const { return shows_; }
    // Which picture applies, first that does: the file's path, its bytes, the address, none.
    static Shows choose(const Params& params);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    Params params_;
    Shows shows_;
    QImage picture_;
    AppImage* network_ = nullptr;
    QWidget* invitation_ = nullptr; // the invitation, or the picked document's icon and name
};

} // namespace orvane
