/*
 * Helpers for widget tests that drive real windows and then inspect what those windows show. Input
 * goes through a window's handle so that the window's own hit-testing picks the receiver.
 * showActive waits for exposure and activation so that focus can land. settleViews flushes
 * deferred deletes and posted events after views are rebuilt; inkColumns and shownTexts then read
 * the result as pixels and as text. LoopbackHttp answers fixed bodies per path, and the file and
 * translation helpers write their inputs into a temporary folder before the code under test reads
 * them.
 */
#include "support/widget_support.h"

#include <kit/core/engine/app_lifecycle.h>
#include <kit/core/l10n/localization.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTcpSocket>
#include <QTextDocument>
#include <QWidget>
#include <QtTest>

#include <cstdlib>

namespace testsupport {

void clickThroughWindow(QWidget* widget, QPoint pointInWidget) {
    // The default (-1, -1) stands for the centre of the widget's own rect.
    if (pointInWidget == QPoint(-1, -1))
        pointInWidget = widget->rect().center();
    QWidget* window = widget->window();
    // The click goes to the window handle, so the point must be in window coordinates: a widget at
    // (20, 30) in its window clicked at (5, 5) is clicked at (25, 35).
    const QPoint at = widget->mapTo(window, pointInWidget);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

void keyThroughWindow(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
}

bool showActive(QWidget* window) {
    window->show();
    // Activation is only asked for once the window is exposed; if exposure times out, this returns
    // false without trying to activate.
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void settleViews() {
    // processEvents does not run deferred deletions, so widgets replaced through deleteLater are
    // destroyed here first, before their successors' events are handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Several passes, since showing and laying out post further events that a single pass would
    // leave queued.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

bool activateApplication() {
    // Created before the first window shows, so the lifecycle sees this first activation and not
    // one a test's own views would take as a return to the foreground.
    kit::AppLifecycle::instance(); // follows the application's state from now on
    QWidget first;
    first.show();
    const bool active = QTest::qWaitForWindowActive(&first);
    QCoreApplication::processEvents();
    return active;
}

void saveScreenshot(QWidget* widget, const QString& name) {
    const QString bundle = qEnvironmentVariable("ORVANE_BUNDLE_DIR");
    if (bundle.isEmpty())
        return; // run outside CTest: no build tree to write into
    // The screenshots folder sits beside the bundle folder and is created if missing.
    QDir dir(bundle + QStringLiteral("/../screenshots"));
    dir.mkpath(QStringLiteral("."));
    // Pending paints and layouts run first so that the grab shows the current state.
    QCoreApplication::processEvents();
    widget->grab().save(dir.filePath(name + QStringLiteral(".png")));
}

QList<int> inkColumns(QWidget* widget, int insetX, int insetY) {
    QWidget* window = widget->window();
    // Grabbing the window over the widget's area captures what actually appears there, parent
    // background and overlapping siblings included, rather than the widget painted alone.
    const QImage image = window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
    QList<int> columns;
    // Insets that cover the whole width or height leave nothing to scan, so the list is empty.
    if (image.width() <= 2 * insetX || image.height() <= 2 * insetY)
        return columns;
    // The pixel at the inset top-left corner is the background; a column holds ink when any pixel
    // differs from it by more than 80 grey levels, e.g. background 240 and text 100 differ by 140.
    const int background = qGray(image.pixel(insetX, insetY));
    for (int x = insetX; x < image.width() - insetX; ++x)
        for (int y = insetY; y < image.height() - insetY; ++y)
            if (std::abs(qGray(image.pixel(x, y)) - background) > 80) {
                columns << x;
                // One ink pixel is enough for the column, so the rest of it is skipped.
                break;
            }
    return columns;
}

void useTranslations(const QTemporaryDir& dir, const QHash<QString, QString>& table) {
    QJsonObject object;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        object.insert(it.key(), it.value());
    QFile file(QDir(dir.path()).filePath(QStringLiteral("en-US.json")));
    // The file is written before init, so the table is in place at config.path when the
    // localization loads.
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(object).toJson());
    file.close();
    kit::LocalizationConfig config;
    const kit::AppLocale en{QStringLiteral("en"), QStringLiteral("US")};
    config.supportedLocales = {en};
    config.startLocale = en;
    config.fallbackLocale = en;
    config.path = dir.path();
    config.saveLocale = false;
    kit::Localization::instance().init(config);
}

LoopbackHttp::LoopbackHttp() {
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // peek leaves the bytes buffered, so a request that arrives in pieces is read
                // whole on a later readyRead once its headers end with a blank line; any body is
                // ignored.
                const QByteArray request = socket->peek(socket->bytesAvailable());
                if (!request.contains("\r\n\r\n"))
                    return;
                socket->readAll();
                ++requests_;
                // The path is the second word of the request line, query included: "GET /a.png?x=1
                // HTTP/1.1" gives "/a.png?x=1", which must match a registered path exactly.
                const QString path = QString::fromLatin1(request.split(' ').value(1));
                // Unregistered paths get a 404 with a plain-text body.
                const Answer a = answers_.value(path, Answer{404, "text/plain", "not found"});
                QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.status) +
                                   " X\r\nContent-Type: " + a.contentType +
                                   "\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + a.body;
                socket->write(reply);
                // Each reply closes the connection, matching its Connection: close header; the
                // socket deletes itself once disconnected.
                socket->disconnectFromHost();
            });
        }
    });
    // Port 0 lets the system pick a free port; url reads it back through serverPort.
    listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttp::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

QByteArray pngBytes(const QColor& color, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

RegistrationFiles writeRegistrationFiles(const QTemporaryDir& dir) {
    RegistrationFiles files;
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(QColor(0xC8, 0x6B, 0x2A));
    // Each path is set only when its file was written, so a failed write leaves that field empty;
    // the image format follows the suffix.
    if (picture.save(dir.filePath(QStringLiteral("cover.jpg"))))
        files.cover = dir.filePath(QStringLiteral("cover.jpg"));
    picture.fill(QColor(0x2E, 0x7D, 0x32));
    if (picture.save(dir.filePath(QStringLiteral("logo.png"))))
        files.logo = dir.filePath(QStringLiteral("logo.png"));
    QFile licence(dir.filePath(QStringLiteral("licence.pdf")));
    // The path and size are set only after a write of more than zero bytes.
    if (licence.open(QIODevice::WriteOnly) && licence.write("%PDF-1.4\n% business licence\n%%EOF\n") > 0) {
        licence.close();
        files.licence = licence.fileName();
        // Read after close, so the size is that of the flushed file.
        files.licenceSize = licence.size();
    }
    return files;
}

QString renderedText(const QString& text, Qt::TextFormat format) {
    // AutoText counts as markup only when Qt::mightBeRichText says so; markup becomes the plain
    // text QTextDocument renders, e.g. "<b>Hi</b>" gives "Hi".
    const bool markup = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!markup)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

QList<ShownText> shownTexts(const QWidget& window) {
    QList<ShownText> texts;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Only widgets that would show with the window are listed, whatever the window's own
        // visibility.
        if (!widget->isVisibleTo(&window))
            continue;
        const QString where =
            QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        const QVariant text = widget->property("text");
        // Labels go through their text format; buttons are skipped, and any other widget with a
        // string "text" property is taken as it is.
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.append({where, label->text(), renderedText(label->text(), label->textFormat())});
        else if (!qobject_cast<QAbstractButton*>(widget) && text.metaType().id() == QMetaType::QString)
            texts.append({where, text.toString(), text.toString()});
        if (!widget->toolTip().isEmpty())
            texts.append({where + QStringLiteral(" tip"), widget->toolTip(),
                          renderedText(widget->toolTip(), Qt::AutoText)});
        // Only column 0 of each row is read, and both its display and tool-tip entries are added
        // even when empty.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QModelIndex index = view->model()->index(row, 0);
                const QString display = index.data(Qt::DisplayRole).toString();
                const QString tip = index.data(Qt::ToolTipRole).toString();
                texts.append({where + QStringLiteral(" row"), display, display});
                texts.append({where + QStringLiteral(" row tip"), tip, renderedText(tip, Qt::AutoText)});
            }
        }
    }
    return texts;
}

} // namespace testsupport
