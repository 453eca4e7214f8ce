#pragma once

// Walks the app through every route of its own router, as the host runs it against the stand-in
// service with the demo data, and saves what each screen shows: signed out first (the sign-in
// pages), then signed in through the one-time code like a vendor would.
#include "e2e/journey.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kit {
class Router;
}

namespace gallery {

struct Shot {
    QString file;  // <route-name>[-<what>]-<width>.png, under the language's folder
    QString route; // the name of the route the router showed
    QString label; // for the contact sheet
    int width = 0;
};

class Gallery {
public:
    Gallery(QString language, QList<int> widths, QString outDir);

    // Takes every picture; false when the app could not be started at all.
    bool run(QString* error);
    // Called with each picture as it is taken, the window still showing it (a dialog open).
    void setInspector(std::function<void(const Shot&, QWidget* window)> inspect) {
        inspect_ = std::move(inspect);
    }

    const QList<Shot>& shots() const { return shots_; }
    // What went wrong on the way: a blank picture, the error page, a screen that never finished
    // loading, a route of the table with no picture.
    const QStringList& faults() const { return faults_; }
    QString languageDir() const;

    // The height the window has at a width: a desktop window, or a tall narrow one.
    static QSize windowSize(int width);
    // Nearly one colour throughout (a screen that drew nothing but its background).
    static bool isBlank(const QImage& image);

private:
    kit::Router* router() const;
    void resizeTo(int width);
    // Goes to path with the app's router and waits until its screen shows ready (a visible widget
    // of that name, when given) and nothing is loading any more.
    bool go(const QString& path, const QString& ready);
    bool waitReady(const QString& ready, const QString& what);
    // The visible widget of that name, scrolled into view when it is not; null when there is none.
    QWidget* reachable(const QString& name) const;
    bool clickNamed(const QString& name);
    // Waits until the named widget draws the same picture twice in a row (an animation has run).
    void waitStill(const QString& name);
    void waitStill(QWidget* widget);
    // Waits a little for the named widget's text to change from what it shows now.
    void waitForText(const QString& name);
    void shoot(const QString& suffix = QString());
    // A dialog (a widget of one of the names) opened by tapping opener, drawn, then closed by
    // tapping one of closers.
    void shootDialog(const QString& opener, const QStringList& dialog, const QString& suffix,
                     const QStringList& closers);
    void shootDialog(QWidget* opener, const QStringList& dialog, const QString& suffix,
                     const QStringList& closers);
    QWidget* anyVisible(const QStringList& names) const;
    void checkNoErrorPage(const QString& where);

    void signedOutPages();
    bool signIn();
    void signedInPages();
    void checkEveryRouteDrawn();

    QString language_;
    QList<int> widths_;
    QString outDir_;
    int width_ = 0;
    e2e::Journey journey_;
    QList<Shot> shots_;
    QStringList faults_;
    std::function<void(const Shot&, QWidget* window)> inspect_;
};

} // namespace gallery
