/*
 * Builds a phone number field from a country pill and a line edit, and opens a searchable country
 * list as a modal layer when the pill is clicked. The chosen country is kept in country_, and
 * number() combines it with the edit's text. Changes to either emit numberChanged. The pill and
 * the panel paint their own rounded grounds from a copy of PhoneInputLook: the pill gets it
 * through setLook, and the panel takes look_ when chooseCountry builds it. Choosing runs
 * asynchronously: a detached coroutine awaits showModal and applies the picked ISO code only if
 * this widget still exists.
 */
#include "kit/gui/widgets/phone_input.h"

#include "kit/core/support/detach.h"
#include "kit/gui/widgets/digits_validator.h"
#include "kit/gui/widgets/modal_overlay.h"
#include "kit/gui/widgets/phone_input_flag.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kit {

namespace {

constexpr int kPillLine = 1;
// Inner padding around the flag and label, added to the line width in both sizeHint and
// paintEvent.
constexpr QMargins kPillPadding(12, 6, 12, 6);
constexpr int kIconGap = 4; // as a tool button keeps between its icon and its text

// The country pill: the flag tile and the dial code on a rounded ground, fully round at any height.
class CountryPill : public QToolButton {
public:
    explicit CountryPill(QWidget* parent)
        : QToolButton(parent) {}

    void setLook(const PhoneInputLook& look) {
        look_ = look;
        update();
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        QSize label = metrics.size(Qt::TextShowMnemonic, text());
        // The label is widened by the advance of two spaces.
        label.setWidth(label.width() + metrics.horizontalAdvance(u' ') * 2);
        // Room for the icon, its gap and the label, with the slack a styled tool button keeps.
        const int width = iconSize().width() + kIconGap + label.width() + 3;
        const int height = qMax(iconSize().height(), label.height()) + 3;
        // Padding plus the line on each side. Example: 12 + 1 horizontally on each side adds 26 to
        // the width.
        const QMargins around = kPillPadding + QMargins(kPillLine, kPillLine, kPillLine, kPillLine);
        return {width + around.left() + around.right(), height + around.top() + around.bottom()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half the height makes the ends semicircles at any height. The floor of 1 avoids a zero
        // radius.
        const qreal radius = qMax(1, height() / 2);
        QPainterPath ground;
        ground.addRoundedRect(QRectF(rect()), radius, radius);
        p.fillPath(ground, look_.pillFill);
        p.setPen(QPen(look_.pillLine, kPillLine));
        p.setBrush(Qt::NoBrush);
        // A half-pixel inset puts the 1px line inside the rect, and the smaller radius keeps the
        // outline concentric with the ground.
        const qreal half = kPillLine / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius - half, radius - half);
        const QRect content =
            rect().marginsRemoved(kPillPadding + QMargins(kPillLine, kPillLine, kPillLine, kPillLine));
        // The icon room includes the gap, so the label starts right after it and the flag is
        // centred within it.
        const QRect iconRoom(content.left(), content.top(), iconSize().width() + kIconGap, content.height());
        // The pixmap is taken at the device ratio; its device-independent size gives the logical
        // size for placement.
        const QPixmap flag = icon().pixmap(iconSize(), devicePixelRatioF());
        const QSize shown = flag.deviceIndependentSize().toSize();
        p.drawPixmap(QRect(QPoint(iconRoom.left() + (iconRoom.width() - shown.width()) / 2,
                                  iconRoom.top() + (iconRoom.height() - shown.height()) / 2),
                           shown),
                     flag);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(content.adjusted(iconRoom.width(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    PhoneInputLook look_;
};

// The country list's panel, on its own rounded ground.
class CountryPanel : public QWidget {
public:
    // The look is copied once, so a later setLook does not change an open panel.
    explicit CountryPanel(const PhoneInputLook& look)
        : look_(look) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath ground;
        ground.addRoundedRect(QRectF(rect()), look_.panelRadius, look_.panelRadius);
        p.fillPath(ground, look_.panelFill);
    }

private:
    PhoneInputLook look_;
};

} // namespace

PhoneInput::PhoneInput(const QString& initialDialCode, QWidget* parent)
    : QWidget(parent)
    , country_(PhoneNumbers::countryForDialCode(initialDialCode))
    , countryButton_(new CountryPill(this))
    , edit_(new QLineEdit(this)) {
    // Phone numbers read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    countryButton_->setObjectName(QStringLiteral("countryButton"));
    countryButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    countryButton_->setIconSize(QSize(28, 20));
    // As high as the number beside it, a pill at whatever height that is.
    countryButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    row->addWidget(countryButton_);
    edit_->setObjectName(QStringLiteral("phoneNumberEdit"));
    edit_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    edit_->setValidator(new DigitsValidator(17, edit_));
    edit_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(edit_, 1);
    showCountry();
    connect(countryButton_, &QToolButton::clicked, this, &PhoneInput::chooseCountry);
    // Every edit emits numberChanged with the full number; Return emits submitted.
    connect(edit_, &QLineEdit::textChanged, this, [this] { emit numberChanged(number()); });
    connect(edit_, &QLineEdit::returnPressed, this, [this] { emit submitted(number()); });
    connect(edit_, &QLineEdit::editingFinished, this, &PhoneInput::editingFinished);
}

PhoneNumber PhoneInput::number() const {
    return {country_.isoCode, country_.dialCode, edit_->text()};
}

void PhoneInput::setCountry(const PhoneCountry& country) {
    // A country with an empty ISO code, or the current one, is ignored, and no numberChanged is
    // emitted.
    if (country.isoCode.isEmpty() || country == country_)
        return;
    country_ = country;
    showCountry();
    emit numberChanged(number());
}

void PhoneInput::setLook(const PhoneInputLook& look) {
    look_ = look;
    // This cast relies on countryButton_ being the CountryPill built in the constructor.
    static_cast<CountryPill*>(countryButton_)->setLook(look);
    // Redraws the flag tile with the new look's colours.
    showCountry();
}

void PhoneInput::setNationalNumber(const QString& number) {
    edit_->setText(number);
}

void PhoneInput::setHint(const QString& hint) {
    edit_->setPlaceholderText(hint);
}

QPixmap PhoneInput::flagTile(const QString& isoCode, int height, const PhoneInputLook& look) {
    // Falls back to a ratio of 1 when no application object exists.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Width is 1.4 times the height. Example: 20 gives 28x20, the pill's icon size.
    const QSize size(qRound(height * 1.4), height);
    QPixmap tile(size * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel frame keeps the 1px outline drawn at the end inside the tile.
    const QRectF frame(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath rounded;
    rounded.addRoundedRect(frame, 3, 3);
    p.setClipPath(rounded);
    const bool painted = PhoneInputFlag::paint(p, QRectF(QPointF(0, 0), size), isoCode);
    // When no flag was painted, the ISO code is drawn on the tile colours instead.
    if (!painted) {
        p.fillPath(rounded, look.tileFill);
        QFont font = p.font();
        font.setPixelSize(qMax(6, height / 2));
        font.setBold(true);
        p.setFont(font);
        p.setPen(look.tileInk);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, isoCode);
    }
    // Clipping is turned off so the outline is not cut by the rounded clip path.
    p.setClipping(false);
    p.setPen(QPen(painted ? look.flagLine : look.tileLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded);
    return tile;
}

void PhoneInput::showCountry() {
    countryButton_->setIcon(QIcon(flagTile(country_.isoCode, 20, look_)));
    // A left-to-right mark first: "+93" has no letter to set its direction, and in a right-to-left
    // window it would read "93+".
    countryButton_->setText(QChar(0x200E) + country_.dialCode);
    countryButton_->setToolTip(country_.name);
}

void PhoneInput::chooseCountry() {
    auto* panel = new CountryPanel(look_);
    panel->setObjectName(QStringLiteral("countryPanel"));
    panel->setLayoutDirection(Qt::LeftToRight);
    panel->setMinimumHeight(420);
    auto* column = new QVBoxLayout(panel);
    auto* search = new QLineEdit(panel);
    search->setObjectName(QStringLiteral("countrySearch"));
    search->setPlaceholderText(QStringLiteral("+93 / AF"));
    column->addWidget(search);
    auto* list = new QListWidget(panel);
    list->setObjectName(QStringLiteral("countryList"));
    // Each item keeps its ISO code in UserRole, which both the filter and the choice read back.
    for (const auto& country : PhoneNumbers::countries()) {
        auto* item = new QListWidgetItem(QIcon(flagTile(country.isoCode, 20, look_)),
                                         country.name + QStringLiteral("  ") + country.dialCode, list);
        item->setData(Qt::UserRole, country.isoCode);
        item->setData(Qt::UserRole + 1, country.dialCode);
    }
    column->addWidget(list, 1);
    // Hides items whose visible text and ISO code both lack the search text; empty text shows all.
    // Example: "+93" matches through the dial code in the text, "af" through the ISO code.
    connect(search, &QLineEdit::textChanged, list, [list](const QString& text) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            item->setHidden(!text.isEmpty() && !item->text().contains(text, Qt::CaseInsensitive) &&
                            !item->data(Qt::UserRole).toString().contains(text, Qt::CaseInsensitive));
        }
    });
    // Once showModal has run, the panel's parent is the layer, which closes with the item's ISO
    // code. Before that the cast yields null.
    connect(list, &QListWidget::itemActivated, panel, [panel](QListWidgetItem* item) {
        if (auto* layer = qobject_cast<ModalOverlay*>(panel->parentWidget()))
            layer->close(item->data(Qt::UserRole));
    });
    // A single click also chooses, whatever the platform's activation setting.
    connect(list, &QListWidget::itemClicked, list, &QListWidget::itemActivated);
    ModalOptions options;
    // At most 420 wide, leaving 24 of the window. Example: a 360-wide window gives 336.
    options.contentWidth = [](int w) { return qMin(420, w - 24); };
    QPointer<PhoneInput> self(this);
    // Arguments are passed as parameters rather than captures so they live in the coroutine frame
    // after the temporary lambda is destroyed. The QPointer lets the coroutine see that this
    // widget was destroyed while the list was open.
    kit::detach([](QPointer<PhoneInput> input, QWidget* sheet, ModalOptions sheetOptions) -> QCoro::Task<> {
        const QVariant chosen = co_await showModal(input, sheet, sheetOptions);
        // chosen is invalid when the list was dismissed, and input is null if the widget is gone;
        // in either case nothing is applied.
        if (input && chosen.isValid())
            input->setCountry(PhoneNumbers::countryForIsoCode(chosen.toString()));
    }(self, panel, options));
}

} // namespace kit
