#pragma once

#include <QFuture>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace orvane {

class AuthCubit;
class FormAuth;
struct AuthState;

// The sign-in page around FormAuth: from 950 wide the picture takes two fifths beside the form;
// narrower, the picture fills the page and the form sits at the bottom over a gradient.
class SignInPage : public QWidget {
    Q_OBJECT
public:
    explicit SignInPage(QWidget* parent = nullptr);
    bool isWide() const { return wide_; }
    FormAuth* form() const { return form_; }
    static inline const QString kBackground = QStringLiteral("assets/images/bg_welcom.jpg");
    // The decoded picture, and its cut for the place it was decoded for, at that place's size.
    struct Picture {
        QImage decoded;
        QImage cover;
    };
    // Starts decoding the picture on a pool thread for a page of that size (the window's, in
    // logical pixels), so that a signed-out start finds it decoded; the first page takes it if its
    // place is the one guessed, else decodes its own.
    static QFuture<Picture> decodeAhead(QSize page, qreal devicePixelRatio);
    // Lets go of a decode no page has taken (a signed-in start).
    static void dropDecodedAhead();
    // The picture drawn so far (none before the first paint).
    const QImage& shownPicture() const { return picture_.decoded; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QRect pictureRect() const;
    static QSize pictureSizeFor(QSize page, qreal devicePixelRatio);

    void loadPicture();
    const Picture& picture();
    // Decoded on a worker while the page is built and laid out; its first paint takes it.
    QFuture<Picture> pictureLoad_;
    Picture picture_;
    // The largest place asked for so far, in device pixels.
    QSize pictureAsked_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    FormAuth* form_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool wide_ = false;
};

// What "/auth" shows, from the sign-in state alone: the code step while a code is awaited, the
// name step for a new account, else the sign-in page.
class ScreenAuth : public QWidget {
    Q_OBJECT
public:
    enum class Step { signIn, otp, completeProfile };
    explicit ScreenAuth(QWidget* parent = nullptr);

    Step step() const { return step_; }
    QWidget* current() const { return current_; }
    static Step stepFor(const AuthState& state);

private:
    void showStep(Step step);

    AuthCubit& cubit_;
    Step step_ = Step::signIn;
    QWidget* current_ = nullptr;
};

} // namespace orvane
