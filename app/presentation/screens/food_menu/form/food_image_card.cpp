/*
 * Builds the food form's picture card and rebuilds its preview area on each showPicture call. The
 * preview is cleared and gets one child, in this priority: a PicturePreview of picked bytes, an
 * AppImage for a non-empty stored url, or the placeholder from emptyPicture. stored_ tracks only
 * the AppImage case, so setFallbackText can change its text in place; it is reset on each redraw.
 * The add button only emits addAsked, and the result comes back through showPicture.
 */
#include "presentation/screens/food_menu/form/food_image_card.h"

#include "presentation/components/app_image.h"
#include "presentation/components/glyph_button.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/surface_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/food_menu/form/picture_preview.h"
#include "presentation/screens/food_menu/form/ratio_box.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/glyph.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

FoodImageCard::FoodImageCard(QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card = menuCard(this, "foodFormImage");
    outer->addWidget(card);
    QVBoxLayout* column = cardColumn(card);
    column->addWidget(cardTitle(AppStrings::foodFormImageTitle(), card));
    column->addWidget(cardText(AppStrings::foodFormImageDescription(), card));
    preview_ = new RatioBox(card);
    preview_->setObjectName(QStringLiteral("foodImagePreview"));
    column->addWidget(preview_);
    QPushButton* add =
        glyphButton(kit::Glyph::PhotoLibrary, AppStrings::addImage(), QStringLiteral("outlined"), card);
    add->setObjectName(QStringLiteral("addImageButton"));
    connect(add, &QPushButton::clicked, this, &FoodImageCard::addAsked);
    column->addWidget(add);
    pickedName_ = new QLabel(card);
    pickedName_->setObjectName(QStringLiteral("pickedImageName"));
    // Plain text keeps a file name with markup-like characters from being rendered as rich text.
    pickedName_->setTextFormat(Qt::PlainText);
    const AppTheme& theme = getLightTheme();
    applyTextStyle(pickedName_, theme, theme.styles.fieldNote);
    pickedName_->hide();
    column->addWidget(pickedName_);
    column->addStretch(1);
    // Starts with no bytes, url or name, so the placeholder shows and the name label stays hidden.
    showPicture(std::nullopt, std::nullopt, QString(), std::nullopt);
}

void FoodImageCard::showPicture(const std::optional<QByteArray>& picked, const std::optional<QString>& url,
                                const QString& fallbackText, const std::optional<QString>& pickedName) {
    kit::clearChildren(preview_);
    // Reset before the rebuild, so setFallbackText never reaches an image from an earlier call.
    stored_ = nullptr;
    QLayout* layout = preview_->layout();
    if (picked) {
        auto* preview = new PicturePreview(preview_);
        preview->setObjectName(QStringLiteral("pickedImagePreview"));
        // Bytes that cannot be decoded give a null QImage, which PicturePreview paints as its bare
        // surface.
        preview->setImage(QImage::fromData(*picked));
        layout->addWidget(preview);
    } else if (url && !url->isEmpty()) {
        AppImage::Params params;
        params.imageUrl = *url;
        params.fallbackText = outsideText(fallbackText);
        auto* image = new AppImage(std::move(params), preview_);
        image->setObjectName(QStringLiteral("storedImagePreview"));
        layout->addWidget(image);
        stored_ = image;
    } else {
        layout->addWidget(emptyPicture());
    }
    pickedName_->setVisible(pickedName.has_value());
    if (pickedName)
        pickedName_->setText(pickedName_->fontMetrics().elidedText(*pickedName, Qt::ElideMiddle, 360));
}

void FoodImageCard::setFallbackText(const QString& text) {
    if (stored_)
        stored_->setFallbackText(outsideText(text));
}

// Parented to preview_, so the next clearChildren in showPicture removes it along with any other
// preview.
QWidget* FoodImageCard::emptyPicture() {
    const NamedStyles& styles = getLightTheme().styles;
    auto* box = new SurfaceBox(styles.picturePlaceholder, preview_);
    box->setObjectName(QStringLiteral("emptyImagePreview"));
    auto* centre = new QVBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(box);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::PhotoLibrary, 48, styles.picturePlaceholderIcon));
    centre->addWidget(icon);
    return box;
}

} // namespace orvane
