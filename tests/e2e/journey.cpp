#include "journey.h"

#include "support/await.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <kit/engine/engine.h>
#include <kit/l10n/localization.h>
#include <kit/storage/preferences.h>
#include <kit/storage/secure_store.h>
#include <kit/support/geolocation.h>
#include <kit/widgets/modal_overlay.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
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

// The stand-in's own geocoding key, from its fixture.
QString geocodingKey() {
    QFile fixture(qEnvironmentVariable("ORVANE_FAKE_FIXTURE"));
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(fixture.readAll())
        .object()
        .value(QStringLiteral("geocoding_access_token"))
        .toString();
}

// The location layer of a machine that knows where it is: permission granted, service on.
void serveFixedPosition(const Position& at) {
    kit::Engine* engine = kit::Engine::current();
    if (!engine)
        return;
    engine->messenger()->setMethodHandler(
        kit::Geolocation::kChannel, [at](const QString& method, const QVariant&) -> QCoro::Task<QVariant> {
            if (method == QLatin1String("checkPermission") || method == QLatin1String("requestPermission"))
                co_return kit::Geolocation::wireName(kit::LocationPermission::whileInUse);
            if (method == QLatin1String("isLocationServiceEnabled") ||
                method == QLatin1String("requestLocationService"))
                co_return true;
            if (method == QLatin1String("getCurrentPosition"))
                co_return QVariantMap{{QStringLiteral("latitude"), at.latitude},
                                      {QStringLiteral("longitude"), at.longitude},
                                      {QStringLiteral("accuracy"), 5.0}};
            throw kit::ChannelError(kit::kNotImplemented, method);
        });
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
    env.write(QStringLiteral("API_BASE_URL=%1\nSOCKET_URL=%2\nMAPBOX_PK=%3\n")
                  .arg(service_.baseUrl(), socketUrl, geocodingKey())
                  .toUtf8());
    env.close();
    // The stand-in answers the geocoding requests too.
    qputenv("ORVANE_GEOCODING_URL", service_.baseUrl().toUtf8());

    testsupport::usePreferencesIn(dir_);
    kit::Preferences::shared().load();
    if (!how.language.isEmpty()) {
        // As a choice on the language page leaves it: the code, and the locale it switched to.
        static const QHash<QString, QString> kLocales{{QStringLiteral("fa"), QStringLiteral("fa-AF")},
                                                      {QStringLiteral("ps"), QStringLiteral("ps-AF")},
                                                      {QStringLiteral("en"), QStringLiteral("en-US")}};
        kit::Preferences::shared().setString(QStringLiteral("language_code"), how.language);
        kit::Preferences::shared().setString(kit::Localization::kSavedLocaleKey,
                                             kLocales.value(how.language));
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
    // The app starts on the next loop turn, after the plug-ins: this answer replaces the machine's.
    if (how.position)
        serveFixedPosition(*how.position);
    if (!QTest::qWaitFor([this] { return window_->isVisible(); }, 15000)) {
        *error = QStringLiteral("the window never showed");
        return false;
    }
    return true;
}

std::optional<QString> Journey::storedSecret(const QString& key) const {
    kit::KeychainSecureStore store(qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE"));
    return testsupport::await(store.read(key));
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

QWidget* Journey::reach(const QString& name) const {
    if (QWidget* shown = visible(name))
        return shown;
    if (!window_)
        return nullptr;
    // Out of view in a scrolling page: scrolled to, as the vendor would.
    for (QWidget* widget : window_->findChildren<QWidget*>(name)) {
        if (!widget->isVisible())
            continue;
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                scroll->ensureWidgetVisible(widget);
                testsupport::settleViews();
                break;
            }
        }
        if (shownInWindow(widget))
            return widget;
    }
    return nullptr;
}

bool Journey::click(const QString& name) const {
    QWidget* widget = reach(name);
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
    QWidget* widget = reach(name);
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
    if (!field) {
        // A control that takes the keys itself.
        widget->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(widget, text);
        testsupport::settleViews();
        return true;
    }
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

bool Journey::signIn(const QString& nationalNumber, const QString& code) const {
    if (!waitVisible(QStringLiteral("authPhoneField")) ||
        !type(QStringLiteral("authPhoneField"), nationalNumber) || !click(QStringLiteral("authContinue")))
        return false;
    return waitVisible(QStringLiteral("otpBoxes")) && type(QStringLiteral("otpBoxes"), code);
}

bool Journey::pickFile(const QString& pickerName, const QString& path) const {
    if (!click(pickerName) || !waitVisible(QStringLiteral("pickerOptionFile")) ||
        !click(QStringLiteral("pickerOptionFile")))
        return false;
    QPointer<QFileDialog> dialog;
    const auto opened = [&dialog] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<QFileDialog*>(top);
            if (candidate && candidate->objectName() == QLatin1String("fileSelectorDialog") &&
                candidate->isVisible())
                dialog = candidate;
        }
        return !dialog.isNull();
    };
    if (!QTest::qWaitFor(opened, 15000))
        return false;
    // As the vendor would: the folder, the file's name typed into the name field, then Enter.
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return false;
    name->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(name, file.fileName());
    QTest::keyClick(name, Qt::Key_Return);
    // Done once the dialog is closed, the sheet has gone from over the window and the window has
    // the focus back, as after a dialog the vendor closed.
    if (!QTest::qWaitFor([&dialog] { return !dialog || !dialog->isVisible(); }, 15000) ||
        !QTest::qWaitFor([this] { return kit::ModalOverlay::topmostOver(window_.get()) == nullptr; }, 15000))
        return false;
    window_->activateWindow();
    return QTest::qWaitForWindowActive(window_.get());
}

QString textOf(const QWidget* widget) {
    if (!widget)
        return {};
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
