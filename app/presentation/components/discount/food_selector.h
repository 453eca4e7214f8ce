#pragma once

#include "domain/food/food.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QFrame;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace orvane {

class FittedList;

// A pick of one food: a bottom sheet or a dialog. A picked food travels through the modal layer
// as its position in the list.
class FoodSelector : public QWidget {
    Q_OBJECT
public:
    FoodSelector(const QList<Food>& foods, const QString& title, const QString& description,
                 const QString& confirmLabel, bool sheet);

    // The sheet's own height; the layer asks for it by width.
    void setSheetHeight(int height);
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // The list takes only the height its rows need in the dialog, up to what leaves the dialog
    // within maxHeight.
    void fitList(int maxHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column, const QString& title, const QString& description);
    void buildList(QVBoxLayout* column, const QList<Food>& foods);
    QFrame* buildRow(const Food& food, QWidget* list);
    void buildActions(QVBoxLayout* column, const QString& confirmLabel);
    bool dragHandle(QEvent* event);
    void highlight();

    bool sheet_;
    QWidget* handle_ = nullptr;
    QButtonGroup* group_ = nullptr;
    QList<QFrame*> rows_;
    QHash<QObject*, QRadioButton*> rowRadios_;
    FittedList* list_ = nullptr;
    QPushButton* confirm_ = nullptr;
    int sheetHeight_ = 0; // 0: a dialog, as tall as its content
    qreal dragStart_ = -1;
    int startHeight_ = 0;
};

// Lets the vendor pick one of foods: a bottom sheet in a window up to 599 wide, a dialog otherwise.
// An empty list shows emptyMessage and gives nothing at once.
QCoro::Task<std::optional<Food>> showFoodSelectorBottomSheet(QWidget* context, QList<Food> foods,
                                                             QString title, QString description,
                                                             QString confirmLabel, QString emptyMessage);

} // namespace orvane
