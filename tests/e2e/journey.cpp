/*
 * Runs the real app in a host window for end-to-end tests. start prepares a temporary folder
 * holding the bundle's assets and an environment file that points the app at the test service,
 * optionally saves a language and stores issued tokens, then opens the window and waits until it
 * shows. The other methods find widgets by object name under the window, order them top to bottom
 * in reading direction, and act on them as a user would (scrolling into view, clicking, typing,
 * choosing, picking files), letting the views settle after each step. requests, messages and
 * requestList read the service's log back so tests can check what the app sent.
 */
#include "journey.h"

#include "support/await.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <kit/core/l10n/localization.h>
#include <kit/core/storage/preferences.h>
#include <kit/core/storage/secure_store.h>
#include <kit/core/support/geolocation.h>
#include <kit/gui/engine/engine.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>

namespace e2e {

namespace {

// Copies recursively, hidden entries included so a dot-file among the assets comes along; each
// target path is the source path with the from prefix replaced by to. QFile::copy does not
// overwrite existing files.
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

// Shown and not covered: some of it, or of a child of it (opaque children leave a parent's own
// region empty), is on screen.
bool shownInWindow(const QWidget* widget) {
    if (!widget->isVisible())
        return false;
    if (!widget->visibleRegion().isEmpty())
        return true;
    // Only children that are not separate windows count, since a child window says nothing about
    // this widget's place in the main window.
    for (const QObject* child : widget->children()) {
        const auto* inner = qobject_cast<const QWidget*>(child);
        if (inner && !inner->isWindow() && shownInWindow(inner))
            return true;
    }
    return false;
}

// The stand-in's own geocoding key, from its fixture.
QString geocodingKey() {
    // A missing or unreadable fixture gives an empty key rather than stopping start.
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
    // With no engine yet there is nothing to answer for, and the machine's own location layer
    // stays in use.
    if (!engine)
        return;
    engine->messenger()->setMethodHandler(
        kit::Geolocation::kChannel, [at](const QString& method, const QVariant&) -> QCoro::Task<QVariant> {
            // Permission checks and requests both report while-in-use access, so the app never
            // shows a permission prompt.
            if (method == QLatin1String("checkPermission") || method == QLatin1String("requestPermission"))
                co_return kit::Geolocation::wireName(kit::LocationPermission::whileInUse);
            if (method == QLatin1String("isLocationServiceEnabled") ||
                method == QLatin1String("requestLocationService"))
                co_return true;
            if (method == QLatin1String("getCurrentPosition"))
                co_return QVariantMap{{QStringLiteral("latitude"), at.latitude},
                                      {QStringLiteral("longitude"), at.longitude},
                                      {QStringLiteral("accuracy"), 5.0}};
            // Any other method fails as not implemented instead of receiving a made-up answer.
            throw kit::ChannelError(kit::kNotImplemented, method);
        });
}

} // namespace

Journey::~Journey() {
    // Reset explicitly so the app shuts down first, whatever order the other members are destroyed
    // in.
    window_.reset();
}

bool Journey::start(const JourneyStart& how, QString* error) {
    if (!dir_.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!service_.start(error))
        return false;
    // Runs before the assets and window exist, so the app sees the prepared service from its very
    // first request.
    if (how.prepareService)
        how.prepareService(service_);
    // The bundle's assets with an environment file that points at the stand-in.
    const QString data = testsupport::bundleDir() + QStringLiteral("/data");
    copyTree(data + QStringLiteral("/assets"), dir_.filePath(QStringLiteral("assets")));
    QFile env(dir_.filePath(QStringLiteral("assets/.env")));
    if (!env.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("cannot write the environment file");
        return false;
    }
    // With an empty token the realtime address ends in the token query; removing that suffix
    // leaves the bare socket address for the app to add its own token to.
    const QString socketUrl = service_.realtimeUrl(QString()).chopped(int(qstrlen("?token=")));
    env.write(QStringLiteral("API_BASE_URL=%1\nSOCKET_URL=%2\nMAPBOX_PK=%3\n")
                  .arg(service_.baseUrl(), socketUrl, geocodingKey())
                  .toUtf8());
    env.close();
    // The stand-in answers the geocoding requests too.
    qputenv("ORVANE_GEOCODING_URL", service_.baseUrl().toUtf8());

    // Preferences are pointed at the temporary folder and loaded before the language is written,
    // so the writes land in this journey's file.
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
    // Emptied first so tokens left by an earlier journey cannot sign this one in.
    testsupport::await(store.removeAll());
    if (how.signedIn) {
        const QJsonObject pair = service_.control(QStringLiteral("issue-tokens"));
        accountId_ = pair.value(QStringLiteral("id")).toInteger();
        // A missing id reads as 0, so any non-positive id means no tokens were issued.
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
    // Up to 15 seconds for the window to show.
    if (!QTest::qWaitFor([this] { return window_->isVisible(); }, 15000)) {
        *error = QStringLiteral("the window never showed");
        return false;
    }
    return true;
}

QList<QJsonObject> Journey::requests(const QString& method, const QString& path) const {
    QList<QJsonObject> found;
    // Only entries logged for this path with the given method, in log order.
    for (const QJsonObject& line : service_.requestsTo(path))
        if (line.value(QStringLiteral("method")).toString() == method)
            found << line;
    return found;
}

QString Journey::requestList() const {
    QStringList out;
    // Every logged entry, socket ones included, as "METHOD path" joined by commas.
    for (const QJsonObject& line : service_.requests())
        out << line.value(QStringLiteral("method")).toString() + u' ' +
                   line.value(QStringLiteral("path")).toString();
    return out.join(QStringLiteral(", "));
}

QJsonObject bodyOf(const QJsonObject& line) {
    // The body is logged as a JSON string; invalid JSON or a non-object gives an empty object.
    return QJsonDocument::fromJson(line.value(QStringLiteral("body")).toString().toUtf8()).object();
}

std::optional<QString> Journey::storedSecret(const QString& key) const {
    // Same keychain service name as start, so this reads what the app itself stored.
    kit::KeychainSecureStore store(qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE"));
    return testsupport::await(store.read(key));
}

QList<QJsonObject> Journey::messages(const QString& type) const {
    QList<QJsonObject> found;
    for (const QJsonObject& line : service_.requests()) {
        if (line.value(QStringLiteral("method")).toString() != QStringLiteral("WS"))
            continue;
        // A socket entry's body holds the message JSON; only messages whose type field matches are
        // kept.
        const QJsonObject message =
            QJsonDocument::fromJson(line.value(QStringLiteral("body")).toString().toUtf8()).object();
        if (message.value(QStringLiteral("type")).toString() == type)
            found << message;
    }
    return found;
}

QList<QWidget*> Journey::allVisible(const QString& name) const {
    return ordered(name, true);
}

QList<QWidget*> Journey::allListed(const QString& name) const {
    return ordered(name, false);
}

QStringList Journey::listedTexts(const QString& name, const QString& part) const {
    QStringList texts;
    for (QWidget* widget : allListed(name))
        texts << textOf(widget->findChild<QWidget*>(part));
    return texts;
}

QWidget* Journey::listedWith(const QString& name, const QString& part, const QString& text) const {
    for (QWidget* widget : allListed(name))
        if (textOf(widget->findChild<QWidget*>(part)) == text)
            return widget;
    return nullptr;
}

QList<QWidget*> Journey::ordered(const QString& name, bool inView) const {
    QList<QWidget*> found;
    // Before start or after a failed one there is no window, so every lookup finds nothing.
    if (!window_)
        return found;
    for (QWidget* widget : window_->findChildren<QWidget*>(name))
        if (inView ? shownInWindow(widget) : widget->isVisible())
            found << widget;
    // Sorted by top edge, then by the edge reading starts from. Two widgets on one row at x 10 and
    // 200, each 100 wide: left to right the one at 10 comes first; right to left their right edges
    // are 110 and 300, so the one at 200 comes first.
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
    // The first in reading order, or null when none is shown.
    return found.isEmpty() ? nullptr : found.first();
}

bool Journey::waitVisible(const QString& name, int ms) const {
    // True as soon as a shown widget with that name exists, false once ms run out.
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
        // Only the nearest enclosing scroll area is scrolled; outer ones are left as they are, so
        // the widget may still be out of view.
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
    // When the nearest scroll area was not enough, scrollTo brings every enclosing area in line
    // and the lookup is retried.
    if (!widget) {
        scrollTo(name);
        widget = visible(name);
    }
    if (!widget)
        return false;
    click(widget);
    return true;
}

void Journey::click(QWidget* widget) {
    // A check box or radio button takes a click on its mark or its text only, not its whole width.
    QPoint at(-1, -1);
    QStyleOptionButton option;
    option.initFrom(widget);
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        option.text = radio->text();
        at = widget->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, widget).center();
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        option.text = check->text();
        at = widget->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, widget).center();
    }
    testsupport::clickThroughWindow(widget, at);
    testsupport::settleViews();
}

bool Journey::type(const QString& name, const QString& text) const {
    QWidget* widget = reach(name);
    if (!widget)
        return false;
    QWidget* field = widget;
    if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QTextEdit*>(field) &&
        !qobject_cast<QPlainTextEdit*>(field)) {
        // For a composite control, the first line edit inside it is used, then a plain text edit,
        // then a rich text edit.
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
        // Existing text is selected and erased first, so the typed text replaces it rather than
        // adding to it.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
    } else {
        // Multi-line editors are emptied with Ctrl+A then Backspace.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    QTest::keyClicks(field, text);
    testsupport::settleViews();
    return true;
}

bool Journey::signIn(const QString& nationalNumber, const QString& code) const {
    // Stops at the first step that fails; after the code is typed nothing is awaited, so the
    // caller waits for what follows.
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
    // Scans the top-level widgets for a shown dialog with this name; the last match found is kept.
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
    // A dialog without its name field is left open and the pick fails.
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
    // Succeeds only when the window is active again.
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
    if (auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentIndex() < 0 ? box->placeholderText() : box->currentText();
    // Any other widget falls back to a "text" property, or an empty string when it has none.
    const QVariant text = widget->property("text");
    return text.canConvert<QString>() ? text.toString() : QString();
}

QStringList shownTextsOf(const QWidget* widget) {
    QStringList texts;
    // The widget itself and all its descendants, each kept only if shown.
    QList<const QWidget*> widgets{widget};
    for (const QWidget* child : widget->findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* each : widgets) {
        if (!shownInWindow(each))
            continue;
        const QString text = textOf(each).trimmed();
        if (!text.isEmpty())
            texts << text;
        // A list drawn by a delegate: the texts of the rows in view, as assistive technology reads them.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(each); view && view->model()) {
            // Only the first column of the root's rows is read, and only rows whose rectangle
            // meets the viewport.
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
                if (!view->visualRect(index).intersects(view->viewport()->rect()))
                    continue;
                const QVariant read = index.data(Qt::AccessibleTextRole);
                texts << (read.isValid() ? read : index.data(Qt::DisplayRole)).toString();
            }
        }
    }
    return texts;
}

QString westernDigits(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // Extended Arabic-Indic (U+06F0 to U+06F9) and Arabic-Indic (U+0660 to U+0669) digits
        // become ASCII ones, for example U+06F5 becomes '5'; everything else is kept.
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
    return text;
}

QStringList Journey::shownTexts() const {
    return window_ ? shownTextsOf(window_.get()) : QStringList();
}

void Journey::screenshot(const QString& name) const {
    if (window_)
        testsupport::saveScreenshot(window_.get(), name);
}

bool Journey::open(Section section) const {
    const int index = int(section);
    // The side bar and the bottom bar use the same index; click fails when no widget of that name
    // can be reached, so whichever bar the current layout shows gets the click.
    return click(QStringLiteral("sideBarItem%1").arg(index)) ||
           click(QStringLiteral("bottomNavItem%1").arg(index));
}

bool Journey::openTab(const QString& path) const {
    // Matched by the tab's path property, not its shown text, so the match holds in every
    // language.
    for (QWidget* tab : allVisible(QStringLiteral("vendorTab"))) {
        if (tab->property("path").toString() == path) {
            click(tab);
            return true;
        }
    }
    return false;
}

bool Journey::choose(const QString& name, const QString& entry) const {
    auto* box = visible<QComboBox>(name);
    if (!box)
        return false;
    // findText matches exactly and case-sensitively by default, so an unlisted entry fails before
    // the popup opens.
    const int index = box->findText(entry);
    if (index < 0)
        return false;
    click(box);
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, 5000))
        return false;
    const QModelIndex item = list->model()->index(index, box->modelColumn(), list->rootIndex());
    list->scrollTo(item);
    const QPoint at = list->visualRect(item).center();
    // The pointer moves onto the entry first, as a hand would.
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    testsupport::settleViews();
    // Succeeds only if the popup closed and the box now holds the chosen index.
    return QTest::qWaitFor([list] { return !list->isVisible(); }, 5000) && box->currentIndex() == index;
}

bool Journey::scrollTo(const QString& name) const {
    if (!window_)
        return false;
    // Each visible widget of that name is tried in turn until one ends up shown.
    for (QWidget* widget : window_->findChildren<QWidget*>(name)) {
        if (widget->isVisible() && scrollIntoView(widget))
            return true;
    }
    return false;
}

bool Journey::scrollIntoView(QWidget* widget) {
    // Innermost scroll area first, so that each outer one then brings the inner one in.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        // Areas without a content widget are skipped; zero margins scroll only as far as needed.
        if (auto* area = qobject_cast<QScrollArea*>(up); area && area->widget())
            area->ensureWidgetVisible(widget, 0, 0);
    }
    testsupport::settleViews();
    return shownInWindow(widget);
}

} // namespace e2e
