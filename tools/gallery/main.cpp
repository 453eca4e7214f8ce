// Saves a picture of every screen of the app in one language:
//   orvane_gallery --lang fa|ps|en --out DIR [--widths 1280,500]
// writes DIR/<lang>/<route-name>[-<what>]-<width>.png and the contact sheet DIR/<lang>.png.
// Exits with 1 when a screen drew nothing, never finished loading, showed the router's error page,
// or a route of the app's table got no picture at some width.
#include "contact_sheet.h"
#include "gallery.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("fa, ps or en"),
                                  QStringLiteral("code"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("the gallery folder"),
                                 QStringLiteral("dir"));
    const QCommandLineOption widths(QStringLiteral("widths"),
                                    QStringLiteral("window widths, comma separated"), QStringLiteral("list"),
                                    QStringLiteral("1280,500"));
    parser.addOptions({lang, out, widths});
    parser.process(application);
    const QString language = parser.value(lang);
    if (!QStringList{QStringLiteral("fa"), QStringLiteral("ps"), QStringLiteral("en")}.contains(language) ||
        parser.value(out).isEmpty()) {
        std::fprintf(stderr, "usage: orvane_gallery --lang fa|ps|en --out DIR [--widths 1280,500]\n");
        return 2;
    }
    QList<int> sizes;
    for (const QString& part : parser.value(widths).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        if (!ok || width < 320 || width > 4000) {
            std::fprintf(stderr, "gallery: a width is a whole number of pixels from 320 to 4000\n");
            return 2;
        }
        sizes << width;
    }

    gallery::Gallery run(language, sizes, parser.value(out));
    QString error;
    if (!run.run(&error)) {
        std::fprintf(stderr, "gallery: %s\n", qPrintable(error));
        return 1;
    }
    const QString sheetPath = QDir(parser.value(out)).filePath(language + QStringLiteral(".png"));
    if (!gallery::contactSheet(language, run.languageDir(), run.shots()).save(sheetPath))
        std::fprintf(stderr, "gallery: could not save %s\n", qPrintable(sheetPath));
    std::printf("%lld pictures in %s, contact sheet %s\n", qlonglong(run.shots().size()),
                qPrintable(run.languageDir()), qPrintable(sheetPath));
    for (const QString& fault : run.faults())
        std::fprintf(stderr, "fault: %s\n", qPrintable(fault));
    return run.faults().isEmpty() ? 0 : 1;
}
