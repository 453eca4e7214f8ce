#include "journey.h"

#include "support/await.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <kit/engine/engine.h>
#include <kit/l10n/localization.h>
#include <kit/storage/preferences.h>
#include <kit/storage/secure_store.h>

#include <QAbstractButton>
#include <QDirIterator>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>

namespace e2e {

namespace {

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

bool shownInWindow(const QWidget* widget) {
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

} // namespace

Journey::~Journey() {
    window_.reset();
}

bool Journey::start(const JourneyStart& how, QString* error) {
    if (!dir_.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!service_.start(error))
        return false;
    // The bundle's assets with an environment file that points at the stand-in.
    const QString data = testsupport::bundleDir() + QStringLiteral("/data");
    copyTree(data + QStringLiteral("/assets"), dir_.filePath(QStringLiteral("assets")));
    QFile env(dir_.filePath(QStringLiteral("assets/.env")));
    if (!env.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("cannot write the environment file");
        return false;
    }
    const QString socketUrl = service_.realtimeUrl(QString()).chopped(int(qstrlen("?token=")));
    env.write(QStringLiteral("API_BASE_URL=%1\nSOCKET_URL=%2\n").arg(service_.baseUrl(), socketUrl).toUtf8());
    env.close();

    testsupport::usePreferencesIn(dir_);
    kit::Preferences::shared().load();
    if (!how.language.isEmpty()) {
        // As choosing a language leaves it: the code, and the locale the texts load from.
        kit::Preferences::shared().setString(QStringLiteral("language_code"), how.language);
        const QString tag = how.language == QLatin1String("en") ? QStringLiteral("en-US")
                                                                : how.language + QStringLiteral("-AF");
        kit::Preferences::shared().setString(kit::Localization::kSavedLocaleKey, tag);
    }

    // Each journey runs under its own keychain service name (ORVANE_KEYCHAIN_SERVICE).
    kit::KeychainSecureStore store(qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE"));
    testsupport::await(store.removeAll());
    if (how.signedIn) {
        const QJsonObject pair = service_.control(QStringLiteral("issue-tokens"));
        accountId_ = pair.value(QStringLiteral("id")).toInteger();
        if (accountId_ <= 0) {
            *error = QStringLiteral("the stand-in issued no tokens");
            return false;
        }
        testsupport::await(
            store.write(QStringLiteral("auth_token"), pair.value(QStringLiteral("access")).toString()));
        testsupport::await(
            store.write(QStringLiteral("refresh_token"), pair.value(QStringLiteral("refresh")).toString()));
        testsupport::await(store.write(QStringLiteral("auth_id"), QString::number(accountId_)));
    }

    kit::BundleDescription bundle;
    bundle.assetsPath = dir_.filePath(QStringLiteral("assets"));
    bundle.icuDataPath = data + QStringLiteral("/icudtl.dat");
    bundle.appLibraryPath = data + QStringLiteral("/app.so");
    window_ = std::make_unique<host::HostWindow>(bundle);
    if (!window_->create(QStringLiteral("orvane_business"), QPoint(10, 10), how.size)) {
        *error = QStringLiteral("the host window could not be made");
        return false;
    }
    if (!QTest::qWaitFor([this] { return window_->isVisible(); }, 15000)) {
        *error = QStringLiteral("the window never showed");
        return false;
    }
    return true;
}

QList<QJsonObject> Journey::messages(const QString& type) const {
    QList<QJsonObject> found;
    for (const QJsonObject& line : service_.requests()) {
        if (line.value(QStringLiteral("method")).toString() != QStringLiteral("WS"))
            continue;
        const QJsonObject message =
            QJsonDocument::fromJson(line.value(QStringLiteral("body")).toString().toUtf8()).object();
        if (message.value(QStringLiteral("type")).toString() == type)
            found << message;
    }
    return found;
}

QList<QWidget*> Journey::allVisible(const QString& name) const {
    QList<QWidget*> found;
    if (!window_)
        return found;
    for (QWidget* widget : window_->findChildren<QWidget*>(name))
        if (shownInWindow(widget))
            found << widget;
    const bool rtl = window_->layoutDirection() == Qt::RightToLeft;
    QWidget* top = window_.get();
    std::sort(found.begin(), found.end(), [top, rtl](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(top, QPoint(rtl ? a->width() : 0, 0));
        const QPoint pb = b->mapTo(top, QPoint(rtl ? b->width() : 0, 0));
        if (pa.y() != pb.y())
            return pa.y() < pb.y();
        return rtl ? pa.x() > pb.x() : pa.x() < pb.x();
    });
    return found;
}

QWidget* Journey::visible(const QString& name) const {
    const QList<QWidget*> found = allVisible(name);
    return found.isEmpty() ? nullptr : found.first();
}

bool Journey::waitVisible(const QString& name, int ms) const {
    return QTest::qWaitFor([&] { return visible(name) != nullptr; }, ms);
}

bool Journey::waitGone(const QString& name, int ms) const {
    return QTest::qWaitFor([&] { return visible(name) == nullptr; }, ms);
}

bool Journey::click(const QString& name) const {
    QWidget* widget = visible(name);
    if (!widget)
        return false;
    click(widget);
    return true;
}

void Journey::click(QWidget* widget) {
    testsupport::clickThroughWindow(widget);
    testsupport::settleViews();
}

bool Journey::type(const QString& name, const QString& text) const {
    QWidget* widget = visible(name);
    if (!widget)
        return false;
    QWidget* field = widget;
    if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QTextEdit*>(field) &&
        !qobject_cast<QPlainTextEdit*>(field)) {
        field = widget->findChild<QLineEdit*>();
        if (!field)
            field = widget->findChild<QPlainTextEdit*>();
        if (!field)
            field = widget->findChild<QTextEdit*>();
    }
    if (!field)
        return false;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
    } else {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    QTest::keyClicks(field, text);
    testsupport::settleViews();
    return true;
}

QString textOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text().isEmpty() ? line->placeholderText() : line->text();
    const QVariant text = widget->property("text");
    return text.canConvert<QString>() ? text.toString() : QString();
}

QStringList Journey::shownTexts() const {
    QStringList texts;
    if (!window_)
        return texts;
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        if (!shownInWindow(widget))
            continue;
        const QString text = textOf(widget).trimmed();
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

void Journey::screenshot(const QString& name) const {
    if (window_)
        testsupport::saveScreenshot(window_.get(), name);
}

} // namespace e2e
