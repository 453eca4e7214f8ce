#pragma once

// One run of the app as the host starts it (the engine loads app.so from the bundle), in this
// process, against its own stand-in service process; driven by object names, checked from the
// stand-in's log. One journey per test executable: the app loads once per process.
#include "support/fake_service_process.h"

#include "host_window.h"

#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace e2e {

// Where the machine's location layer says it is.
struct Position {
    double latitude = 0;
    double longitude = 0;
};

struct JourneyStart {
    // The saved language code (and its locale); empty for a first start, before any was chosen.
    QString language = QStringLiteral("fa");
    // Signed in as the stand-in's demo vendor (tokens in the keyring), or signed out.
    bool signedIn = true;
    QSize size{1280, 720};
    // When given, the location layer grants the permission and reports this position; without it,
    // the machine's own position source answers (none on a machine without one).
    std::optional<Position> position{};
    // Runs once the stand-in is up, before the window opens: what the app finds at its start.
    std::function<void(testsupport::FakeServiceProcess&)> prepareService{};
};

class Journey {
public:
    Journey() = default;
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    // Starts the stand-in, prepares the bundle's assets and the saved state, opens the window.
    bool start(const JourneyStart& how, QString* error);

    testsupport::FakeServiceProcess& service() { return service_; }
    const testsupport::FakeServiceProcess& service() const { return service_; }
    host::HostWindow* window() const { return window_.get(); }
    // The demo vendor's account id when started signed in.
    qint64 accountId() const { return accountId_; }

    // The requests with this method to this path the stand-in logged since the last markLog().
    QList<QJsonObject> requests(const QString& method, const QString& path) const;
    // "METHOD path, ..." of every request since the last markLog(), for failure messages.
    QString requestList() const;
    // A value of the keyring under this journey's service name ($ORVANE_KEYCHAIN_SERVICE), as the
    // app stored it; nothing when the key is not there.
    std::optional<QString> storedSecret(const QString& key) const;

    // The realtime messages of a type the stand-in received since the last markLog().
    QList<QJsonObject> messages(const QString& type) const;

    // Visible widgets of the window with this object name, top first (then leading edge first).
    QList<QWidget*> allVisible(const QString& name) const;
    // The first of them, or null.
    QWidget* visible(const QString& name) const;
    template <class T> T* visible(const QString& name) const { return qobject_cast<T*>(visible(name)); }
    // Visible widgets of the window with this name, also those scrolled out of view, in the same order.
    QList<QWidget*> allListed(const QString& name) const;
    // The text of the part named part in each listed widget of this name (a card's title), in order.
    QStringList listedTexts(const QString& name, const QString& part) const;
    // The first listed widget of this name whose part named part shows text, or null.
    QWidget* listedWith(const QString& name, const QString& part, const QString& text) const;
    // Waits until a widget with this name is visible; false on timeout.
    bool waitVisible(const QString& name, int ms = 15000) const;
    bool waitGone(const QString& name, int ms = 15000) const;

    // The named visible widget, scrolled into view when a scrolling page holds it out of view.
    QWidget* reach(const QString& name) const;
    // A click through the window at the centre of the named widget (reached as above); false when
    // there is none.
    bool click(const QString& name) const;
    static void click(QWidget* widget);
    // Replaces the text of the named field (a line edit, or a control holding one) by typing it;
    // a control without a line edit (the code boxes) takes the keys itself. Latin-1 text only.
    bool type(const QString& name, const QString& text) const;

    // On the sign-in page: the national number after the preset +93, continue, and the code.
    bool signIn(const QString& nationalNumber, const QString& code) const;
    // Taps the named picker box, chooses a file in the picture-source sheet and picks path in the
    // open-file dialog; false when a step is missing.
    bool pickFile(const QString& pickerName, const QString& path) const;

    // Every text shown by the visible labels, buttons and fields of the window.
    QStringList shownTexts() const;

    // build/screenshots/<name>.png
    void screenshot(const QString& name) const;

    // The main sections, in the order of the side bar and the bottom bar.
    enum class Section { orders, restaurant, menu, carriers, settings };
    // Opens a section as the vendor would: its item in the side bar, or in the bottom bar of a
    // narrow window. False when neither shows.
    bool open(Section section) const;
    // Clicks the restaurant frame's tab for this path ("/restaurant/revenue"); false when none shows.
    bool openTab(const QString& path) const;
    // Chooses an entry of the named drop-down by its text: opens its list and clicks the entry.
    bool choose(const QString& name, const QString& entry) const;
    // Scrolls the first shown widget of this name that its scroll areas hide into view; false when
    // there is none.
    bool scrollTo(const QString& name) const;
    // Scrolls the widget into view in its scroll areas; false when it still does not show.
    static bool scrollIntoView(QWidget* widget);

private:
    QList<QWidget*> ordered(const QString& name, bool inView) const;

    testsupport::FakeServiceProcess service_;
    QTemporaryDir dir_;
    std::unique_ptr<host::HostWindow> window_;
    qint64 accountId_ = 0;
};

// The widget's text property (labels, buttons, fields, drop-downs), or empty (also for no widget).
QString textOf(const QWidget* widget);
// The texts shown by the widget and its visible children.
QStringList shownTextsOf(const QWidget* widget);
// The JSON object a logged request carried as its body.
QJsonObject bodyOf(const QJsonObject& line);
// The text with Eastern Arabic and Persian digits written as 0-9.
QString westernDigits(QString text);

} // namespace e2e
