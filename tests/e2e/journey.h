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
    host::HostWindow* window() const { return window_.get(); }
    // The demo vendor's account id when started signed in.
    qint64 accountId() const { return accountId_; }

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

private:
    testsupport::FakeServiceProcess service_;
    QTemporaryDir dir_;
    std::unique_ptr<host::HostWindow> window_;
    qint64 accountId_ = 0;
};

// The widget's text property (labels, buttons, fields), or empty (also for no widget).
QString textOf(const QWidget* widget);

} // namespace e2e
