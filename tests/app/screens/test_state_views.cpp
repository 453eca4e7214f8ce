/*
 * Exercises the shared presentation components with Qt Test: the loading overlay, the confirmation
 * dialog, the date and time pickers, ElidedLabel, ErrorState, EmptyState, ErrorMessage and the
 * toast shown by AlertHelper. Dialogs and pickers are QCoro coroutines started by the helpers in
 * the anonymous namespace. Each test keeps the task in a local, finds the modal layer with
 * kit::ModalOverlay::topmostOver and drives it through real window input, and the coroutine writes
 * its outcome into an Answer. initTestCase installs a fixed translation table in a temporary
 * directory, so every text compared below is known in advance.
 */
#include "support/widget_support.h"

#include <presentation/components/alert_helper.h>
#include <presentation/components/confirmation_dialog.h>
#include <presentation/components/date_time_pickers.h>
#include <presentation/components/elided_label.h>
#include <presentation/components/empty_state.h>
#include <presentation/components/error_message.h>
#include <presentation/components/error_state.h>
#include <presentation/components/loading_state.h>

#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/toast.h>

#include <QAbstractButton>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;
using testsupport::clickThroughWindow;

// Lets std::optional<bool> be a QTest data column, so a dialog's three outcomes (true, false, no
// answer) fit into one row type.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// A shown window of a fixed size with a content area.
struct Window {
    QWidget window;
    // Waits for the window to be exposed so later grabs and clicks through the window reach a
    // mapped, painted widget.
    explicit Window(QSize size = {800, 600}) {
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// Filled in by ask when its coroutine resumes. done becomes true only after the dialog has
// finished, and value is true, false or empty for confirm, cancel or dismissal.
struct Answer {
    bool done = false;
    std::optional<bool> value;
};

// options is taken by value, so the coroutine frame keeps its own copy across the suspension; out
// must outlive the task, which the tests keep in a local next to the Answer.
QCoro::Task<> ask(QWidget* context, Answer* out, ConfirmationOptions options) {
    out->value = co_await showConfirmationDialog(context, QStringLiteral("Delete?"),
                                                 QStringLiteral("This cannot be undone."), options);
    out->done = true;
}

// A pixel counts as red when red is above 180 and green and blue are both below 140. The
// destructive test needs one such pixel on the confirm button and none on cancel.
bool hasReddishPixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 140 && c.blue() < 140)
                return true;
        }
    return false;
}

// Passes today twice and today plus 30 days as the dates. The chosen date is dropped because the
// test only checks how the card is painted.
QCoro::Task<> pickDate(QWidget* context) {
    const QDate today = QDate::currentDate();
    co_await showDatePicker(context, QStringLiteral("Deadline"), today, today, today.addDays(30));
}

QCoro::Task<> pickTime(QWidget* context) {
    co_await showTimePicker(context, QStringLiteral("Ready at"), QTime(21, 0));
}

} // namespace

class TestStateViews : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Runs once for the class. The table is written into dir, a member, so its files last for all
    // tests.
    void initTestCase() {
        testsupport::useTranslations(dir, {{"error.generic.please_try_again", "Please try again"},
                                           {"error.order.fetch_failed", "Orders could not be loaded"},
                                           {"retry", "Retry"},
                                           {"cancel", "Cancel"},
                                           {"app.ok", "OK"},
                                           {"dashboard.no_data_available", "No data available"},
                                           {"dashboard.click_to_refresh", "Refresh"},
                                           {"dashboard.click_to_refresh_description", "Tap to load again"}});
    }

    void overlaySwallowsClicksSentThroughTheWindow() {
        Window w;
        auto* column = new QVBoxLayout(&w.window);
        auto* button = new QPushButton(QStringLiteral("Accept"), &w.window);
        column->addWidget(button);
        // QTRY waits for the layout pass that shows the button, so the click lands on its real
        // position.
        QTRY_VERIFY(button->isVisible());
        QSignalSpy clicks(button, &QPushButton::clicked);
        clickThroughWindow(button); // without the veil the click arrives
        QCOMPARE(clicks.count(), 1);

        // The overlay, a child of the window, must cover the whole window at once. After that, a
        // click, a double click and a Space key sent to the window must all leave the count at 1.
        auto* overlay = new LoadingOverlay(&w.window);
        overlay->show();
        QCOMPARE(overlay->geometry(), w.window.rect());
        clickThroughWindow(button);
        QTest::mouseDClick(w.window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QTest::keyClick(w.window.windowHandle(), Qt::Key_Space);
        QCOMPARE(clicks.count(), 1);
        testsupport::saveScreenshot(&w.window, QStringLiteral("loading_overlay"));

        w.window.resize(1000, 700); // still covers after the window grows
        QTRY_COMPARE(overlay->geometry(), w.window.rect());
        // The overlay is deleted, not just hidden, and the next click through the window must
        // raise the count to 2.
        delete overlay;
        clickThroughWindow(button);
        QCOMPARE(clicks.count(), 2);
    }

    void confirmationDialogOutcomes_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("confirm") << "confirm" << std::optional<bool>(true);
        QTest::newRow("cancel") << "cancel" << std::optional<bool>(false);
        QTest::newRow("tap outside") << "outside" << std::optional<bool>();
        QTest::newRow("back action") << "escape" << std::optional<bool>();
    }
    // Each row ends the dialog a different way. In every case the coroutine must finish with the
    // row's value, the button under the barrier must get no click, and the modal layer must go
    // away.
    void confirmationDialogOutcomes() {
        QFETCH(QString, action);
        QFETCH(std::optional<bool>, expected);
        Window w;
        auto* beneath = new QPushButton(QStringLiteral("beneath"), &w.window);
        beneath->setGeometry(0, 0, 100, 40);
        beneath->show();
        QSignalSpy beneathClicks(beneath, &QPushButton::clicked);
        Answer answer;
        // task holds the running coroutine for the whole test; ask returns at its first suspension
        // and later writes into answer.
        auto task = ask(&w.window, &answer, {});
        // Checked without waiting, so the layer must exist as soon as ask returns; only the
        // content's visibility needs QTRY.
        auto* layer = kit::ModalOverlay::topmostOver(&w.window);
        QVERIFY(layer);
        QTRY_VERIFY(layer->content()->isVisible());
        auto* card = layer->content();
        QCOMPARE(card->findChild<QAbstractButton*>("cancelButton")->text(), QStringLiteral("Cancel"));
        QCOMPARE(card->findChild<QAbstractButton*>("confirmButton")->text(), QStringLiteral("OK"));
        if (action == "confirm")
            clickThroughWindow(card->findChild<QAbstractButton*>("confirmButton"));
        else if (action == "cancel")
            clickThroughWindow(card->findChild<QAbstractButton*>("cancelButton"));
        else if (action == "outside")
            clickThroughWindow(beneath, QPoint(10, 10)); // on the barrier, over the button beneath
        else
            testsupport::keyThroughWindow(&w.window, Qt::Key_Escape);
        // The outcome arrives when the coroutine resumes, which may take several event-loop turns,
        // hence QTRY.
        QTRY_VERIFY(answer.done);
        QCOMPARE(answer.value, expected);
        QCOMPARE(beneathClicks.count(), 0);
        // No overlay may remain after any outcome, including dismissal by a tap outside or Escape.
        QTRY_VERIFY(!kit::ModalOverlay::topmostOver(&w.window));
    }

    // Caller-given labels replace the translated OK and Cancel, and isDestructive makes the
    // confirm button red. The check samples grabbed pixels, so it covers what is actually drawn
    // rather than a style setting.
    void destructiveConfirmIsRedAndLabelsAreTheCallers() {
        Window w;
        Answer answer;
        ConfirmationOptions options;
        options.confirmLabel = QStringLiteral("Delete");
        options.cancelLabel = QStringLiteral("Keep");
        options.isDestructive = true;
        auto task = ask(&w.window, &answer, options);
        auto* card = kit::ModalOverlay::topmostOver(&w.window)->content();
        auto* confirm = card->findChild<QAbstractButton*>("confirmButton");
        auto* cancel = card->findChild<QAbstractButton*>("cancelButton");
        QCOMPARE(confirm->text(), QStringLiteral("Delete"));
        QCOMPARE(cancel->text(), QStringLiteral("Keep"));
        QTRY_VERIFY(confirm->isVisible());
        QVERIFY(hasReddishPixel(confirm->grab().toImage()));
        QVERIFY(!hasReddishPixel(cancel->grab().toImage()));
        testsupport::saveScreenshot(&w.window, QStringLiteral("confirmation_dialog"));
        w.window.close(); // a window that goes away dismisses its dialog
        // The layer that is still present is deleted too. The coroutine must then finish with no
        // answer, std::nullopt.
        delete kit::ModalOverlay::topmostOver(&w.window);
        QTRY_VERIFY(answer.done);
        QCOMPARE(answer.value, std::nullopt);
    }

    // Each picker card paints white over the page beneath, whatever name its caller gives it.
    void pickerCardsPaintTheirBackground_data() {
        QTest::addColumn<QString>("picker");
        QTest::newRow("date") << "date";
        QTest::newRow("time") << "time";
    }
    // The window is filled with blue, so any part of the card left unpainted would show blue. The
    // point 8 pixels below the card's top centre, mapped into window coordinates, must read white.
    void pickerCardsPaintTheirBackground() {
        QFETCH(QString, picker);
        Window w;
        QPalette blue = w.window.palette();
        blue.setColor(QPalette::Window, QColor(40, 40, 200));
        w.window.setPalette(blue);
        w.window.setAutoFillBackground(true);
        // Both helpers return QCoro::Task<>, so the conditional yields one task type; it is held
        // so the picker coroutine stays alive.
        auto task = picker == QLatin1String("date") ? pickDate(&w.window) : pickTime(&w.window);
        auto* layer = kit::ModalOverlay::topmostOver(&w.window);
        QVERIFY(layer);
        QWidget* card = layer->content();
        QTRY_VERIFY(card->isVisible());
        const QPoint inside = card->mapTo(&w.window, QPoint(card->width() / 2, 8));
        QTRY_COMPARE(w.window.grab().toImage().pixelColor(inside), QColor(Qt::white));
        testsupport::saveScreenshot(&w.window, QStringLiteral("picker_card_") + picker);
        // Removes the layer before the task and window go out of scope at the end of the test.
        delete layer;
    }

    // A cut name ends in "…" where its own script ends, and starts at the widget's reading start.
    void elidedTextKeepsItsOwnDirection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("latin cut") << "Ahmad Karimi Sultani Mohammadzai" << true;
        QTest::newRow("latin whole") << "Ahmad" << false; // short: at the reading start of each
    }
    // Draws the same text in a 120-pixel label under each application layout direction, then
    // measures where the dark ink starts and ends in each grab.
    void elidedTextKeepsItsOwnDirection() {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        auto draw = [&text](Qt::LayoutDirection direction) {
            QGuiApplication::setLayoutDirection(direction); // as a language change sets it
            ElidedLabel label(text, QFont(), QColor(Qt::black), nullptr);
            label.resize(120, label.sizeHint().height());
            return label.grab().toImage();
        };
        const QImage leftToRight = draw(Qt::LeftToRight);
        const QImage rightToLeft = draw(Qt::RightToLeft);
        // Restores left-to-right so the direction set inside draw does not carry over into later
        // tests.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // Returns the first and last columns that hold a pixel darker than grey 128; an image with
        // no ink gives {width, -1}.
        auto inkSpan = [](const QImage& image) {
            int first = image.width(), last = -1;
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (qGray(image.pixel(x, y)) < 128) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            return std::pair{first, last};
        };
        const auto ltr = inkSpan(leftToRight);
        const auto rtl = inkSpan(rightToLeft);
        // Under left-to-right, ink must start within 10 pixels of the left edge; under
        // right-to-left it must reach past pixel 110 of the 120.
        QVERIFY(ltr.first < 10); // the reading start of each
        QVERIFY(rtl.second > 110);
        // The same glyphs in the same order, "…" included, whatever the widget's direction.
        auto ink = [](const QImage& image, std::pair<int, int> span) {
            return image.copy(span.first, 0, span.second - span.first + 1, image.height());
        };
        // For a cut text, the two ink crops must be pixel-identical. For a whole text, the
        // right-to-left copy must start past x 30, that is, on the right side of the label.
        if (cut)
            QCOMPARE(ink(rightToLeft, rtl), ink(leftToRight, ltr));
        else
            QVERIFY(rtl.first > 30);
    }

    // Three kinds of message: empty falls back to the generic text, a translation key is looked
    // up, and any other string is shown unchanged. retry decides whether onRetry is set and so
    // whether an action pill exists.
    void errorStateMessage_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << QString() << true << "Please try again";
        QTest::newRow("translation key")
            << "error.order.fetch_failed" << false << "Orders could not be loaded";
        QTest::newRow("free text") << "Server said no" << true << "Server said no";
    }
    void errorStateMessage() {
        QFETCH(QString, message);
        QFETCH(bool, retry);
        QFETCH(QString, shown);
        int retries = 0;
        ErrorState::Params params;
        params.message = message;
        if (retry)
            params.onRetry = [&retries] { ++retries; };
        ErrorState view(params);
        view.resize(400, 400);
        QCOMPARE(view.findChild<QLabel*>("errorStateMessage")->text(), shown);
        auto* pill = view.findChild<QAbstractButton*>("actionPill");
        // The pill exists only when onRetry is set, and one click calls it once.
        QCOMPARE(pill != nullptr, retry);
        if (pill) {
            QCOMPARE(pill->text(), QStringLiteral("Retry"));
            pill->click();
            QCOMPARE(retries, 1);
        }
    }

    // Two hundred repeated words cannot fit in three lines at 300 pixels wide. The label's text
    // must therefore end in an ellipsis (U+2026), and its height must stay within three line
    // spacings plus 8 pixels.
    void errorStateCutsLongMessagesToThreeLines() {
        ErrorState::Params params;
        params.message = QString("word ").repeated(200);
        ErrorState view(params);
        view.resize(300, 600);
        view.show();
        auto* label = view.findChild<QLabel*>("errorStateMessage");
        QTRY_VERIFY(label->text().endsWith(QChar(0x2026)));
        QTRY_VERIFY(label->height() <= label->fontMetrics().lineSpacing() * 3 + 8);
    }

    void emptyStateDefaultsAndAction() {
        int refreshes = 0;
        // An empty title takes the dashboard default, while the description and pill text come
        // from the translation table. The callback counts one refresh per click.
        EmptyState view({kit::Glyph::Info, QString(), [&refreshes] { ++refreshes; }});
        QCOMPARE(view.findChild<QLabel*>("emptyTitle")->text(), QStringLiteral("No data available"));
        QCOMPARE(view.findChild<QLabel*>("emptyDescription")->text(), QStringLiteral("Tap to load again"));
        auto* pill = view.findChild<QAbstractButton*>("actionPill");
        QCOMPARE(pill->text(), QStringLiteral("Refresh"));
        pill->click();
        QCOMPARE(refreshes, 1);
        EmptyState withoutAction({kit::Glyph::Info, QStringLiteral("Nothing yet"), {}});
        QVERIFY(withoutAction.findChild<QAbstractButton*>("actionPill")); // shown, does nothing
        withoutAction.findChild<QAbstractButton*>("actionPill")->click();

        Window w({500, 500});
        auto* column = new QVBoxLayout(&w.window);
        // Both states with their defaults side by side; this part only feeds the screenshot.
        column->addWidget(new EmptyState({kit::Glyph::Info, QString(), {}}, &w.window));
        column->addWidget(new ErrorState({QString(), [] {}}, &w.window));
        testsupport::saveScreenshot(&w.window, QStringLiteral("empty_and_error_state"));
    }

    // An ErrorMessage with no text must collapse to zero height and create no text label. With
    // text, it fades in from opacity 0 over 300 ms and ends fully opaque.
    void errorMessageEmptyTakesNoRoomAndTextFadesIn() {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* empty = new ErrorMessage(QString(), &host);
        column->addWidget(empty);
        column->addWidget(new QLabel(QStringLiteral("below"), &host));
        host.show();
        // QTRY because the height settles only after the layout runs once the host is shown.
        QTRY_COMPARE(empty->height(), 0);
        QVERIFY(!empty->findChild<QLabel*>("errorMessageText"));
        auto* shown = new ErrorMessage(QStringLiteral("Wrong code"), &host);
        column->addWidget(shown);
        QCOMPARE(shown->findChild<QLabel*>("errorMessageText")->text(), QStringLiteral("Wrong code"));
        auto* fade = shown->findChild<QPropertyAnimation*>("errorMessageFade");
        QCOMPARE(fade->duration(), 300);
        QCOMPARE(fade->startValue().toDouble(), 0.0);
        // Waits for the fade to stop before reading the opacity effect it animates.
        QTRY_COMPARE(fade->state(), QAbstractAnimation::Stopped);
        QCOMPARE(qobject_cast<QGraphicsOpacityEffect*>(shown->graphicsEffect())->opacity(), 1.0);
    }

    // Two alerts in a row leave only the second, so a single toast holds the later text. The
    // button sits under the toast, and a click sent through the window must still reach it.
    void toastReplacesTheOneShowingAndLetsTapsThrough() {
        Window w;
        auto* button = new QPushButton(QStringLiteral("under"), &w.window);
        button->setGeometry(300, 40, 200, 80); // where the toast shows
        button->show();
        QSignalSpy clicks(button, &QPushButton::clicked);
        AlertHelper::show(&w.window, QStringLiteral("Saved"), AlertType::success);
        AlertHelper::show(&w.window, QStringLiteral("Could not save"), AlertType::error);
        QWidget* toast = kit::Toast::current(&w.window);
        QVERIFY(toast);
        QCOMPARE(toast->findChild<QLabel*>("toastText")->text(), QStringLiteral("Could not save"));
        // Counts frames named toast, which must drop to one; QTRY allows the replaced toast to be
        // removed only later.
        QTRY_COMPARE(w.window.findChildren<QFrame*>("toast").size(), 1);
        QVERIFY(toast->geometry().intersects(button->geometry()));
        clickThroughWindow(button);
        QCOMPARE(clicks.count(), 1);
        testsupport::saveScreenshot(&w.window, QStringLiteral("toast_error"));
        // The white disc's mark is in the toast's colour, not white on white.
        const QImage icon = toast->findChild<QLabel*>("toastIcon")->pixmap().toImage();
        // Samples the icon at fractions of its size, so the check does not depend on the pixmap's
        // pixel dimensions.
        const auto at = [&](qreal x, qreal y) {
            return icon.pixelColor(int(x * icon.width()), int(y * icon.height()));
        };
        QCOMPARE(at(0.2, 0.5), QColor(Qt::white));                      // the disc
        QVERIFY(at(0.5, 0.4).red() < 200 || at(0.5, 0.4).blue() < 200); // the mark of "!"
    }

    // A toast's message is text: markup in it shows as typed.
    void toastShowsMarkupAsTyped() {
        Window w;
        // Tags plus a bare ampersand: any rich-text handling would change what is shown, while
        // plain-text format keeps the string as it is.
        const QString message = QStringLiteral("<b>Kabul</b> <font color=red>& Sons</font>");
        AlertHelper::show(&w.window, message, AlertType::error);
        QWidget* toast = kit::Toast::current(&w.window);
        QVERIFY(toast);
        auto* text = toast->findChild<QLabel*>("toastText");
        QCOMPARE(text->text(), message);
        QCOMPARE(text->textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(TestStateViews)
#include "test_state_views.moc"
