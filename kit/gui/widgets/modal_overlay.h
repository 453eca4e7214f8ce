#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace kit {

// Where the content of a modal layer sits.
struct ModalOptions {
    enum class Placement { Center, Bottom };
    Placement placement = Placement::Center;
    QColor barrier{0, 0, 0, 138};
    // A tap on the barrier or the back action (Escape) closes the layer with no value.
    bool dismissible = true;
    // The content's width for a given width of the window; its height is its height for that width.
    std::function<int(int windowWidth)> contentWidth;
    int bottomMargin = 0;
    // Size changes of the content animate over this time.
    int resizeAnimationMs = 0;
};

// Reports how a modal layer closed; lives with the coroutine that waits for it, not with the layer.
class ModalCompletion : public QObject {
    Q_OBJECT
signals:
    void closed(const QVariant& result);
};

// A layer over a whole window: a barrier that takes every tap, scroll and key meant for what lies
// beneath, and one content widget. It closes with a value (close) or without one (dismissed).
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    ModalOverlay(QWidget* window, QWidget* content, ModalOptions options, ModalCompletion* completion);
    ~ModalOverlay() override;

    // Closes the layer with result; an invalid QVariant means dismissed.
    void close(const QVariant& result);
    QWidget* content() const { return content_; }
    // The layer open over a window, the newest first; null when none.
    static ModalOverlay* topmostOver(QWidget* window);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect contentGeometry() const;
    void placeContent(bool animate);

    QPointer<QWidget> content_;
    ModalOptions options_;
    QPointer<ModalCompletion> completion_;
    QVariantAnimation* resize_ = nullptr;
    bool closed_ = false;
};

// Opens content as a modal layer over context's window and completes with the value it closed with,
// or an invalid QVariant when it was dismissed (also when the window goes away). The layer owns content.
QCoro::Task<QVariant> showModal(QWidget* context, QWidget* content, ModalOptions options);

} // namespace kit
