#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWidget>

namespace testsupport {

// A left click sent to the window at a point of widget, so that the window's own hit-testing decides
// which widget gets it.
void clickThroughWindow(QWidget* widget, QPoint pointInWidget = QPoint(-1, -1));
void keyThroughWindow(QWidget* window, Qt::Key key);
// Shows window and waits until it is exposed and active, so that widgets in it can take the focus.
bool showActive(QWidget* window);

// Lets rebuilt views settle: replaced widgets go, added ones show and are laid out.
void settleViews();
// Makes the application active once with a window of its own, so that its first activation (which
// views take as a return to the foreground) is over before a test puts its views up.
bool activateApplication();

// The first child of root with this name that shows when root shows, or null.
template <typename T> T* visibleChild(const QWidget* root, const char* name) {
    for (T* widget : root->findChildren<T*>(QLatin1String(name)))
        if (widget->isVisibleTo(root))
            return widget;
    return nullptr;
}

// Saves the window as build/screenshots/<name>.png for people to look at.
void saveScreenshot(QWidget* widget, const QString& name);

// The columns of widget, as its window draws it, holding ink that stands out from its background
// (the colour at its inset corner), leaving inset pixels at each edge (a border) out; left to right.
QList<int> inkColumns(QWidget* widget, int insetX = 0, int insetY = 0);

// Loads table as the en-US translations (from a file in dir), without saving a locale.
void useTranslations(const QTemporaryDir& dir, const QHash<QString, QString>& table);

// A tiny HTTP server on a free loopback port: each path answers a status and a body; others 404.
class LoopbackHttp : public QTcpServer {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
    };
    LoopbackHttp();
    void answer(const QString& path, Answer answer) { answers_.insert(path, std::move(answer)); }
    QString url(const QString& path) const;
    int requestCount() const { return requests_; }

private:
    QHash<QString, Answer> answers_;
    int requests_ = 0;
};

// The bytes of a small PNG picture of one colour.
QByteArray pngBytes(const QColor& color, int size = 8);

// A restaurant registration's files, written into a folder: a cover photo, a logo and a one-page
// document as the business licence. Empty paths when a file could not be written.
struct RegistrationFiles {
    QString cover;
    QString logo;
    QString licence;
    qint64 licenceSize = 0;
};
RegistrationFiles writeRegistrationFiles(const QTemporaryDir& dir);

// What a text looks like where it is shown: plain text as it stands, markup as what it renders.
QString renderedText(const QString& text, Qt::TextFormat format);

// One text a window shows, where: as it was given and as it reads.
struct ShownText {
    QString where;
    QString raw;
    QString shown;
};
// Every text that shows when window shows: labels, painted labels (their "text" property),
// tool-tips and the rows of item views (their display and tool-tip roles).
QList<ShownText> shownTexts(const QWidget& window);

} // namespace testsupport
