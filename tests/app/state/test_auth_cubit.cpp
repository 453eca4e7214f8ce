#include "app/services/manual_timer.h"
#include "support/app_locales.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_repo_auth.h"
#include "support/fake_repo_vendor.h"
#include "support/flaky_secure_store.h"
#include "support/gate.h"
#include "support/state_recorder.h"
#include "support/websocket_peer.h"

#include <infrastructure/services/secure_storage_service.h>
#include <infrastructure/services/socket_service.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/auth/user_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>

#include <kit/core/storage/preferences.h>
#include <kit/core/support/network_image.h>

#include <QDir>
#include <QFileInfo>
#include <QNetworkDiskCache>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvane;
using testsupport::StateRecorder;

namespace {

const QStringList kStatusNames{"loading",      "error",           "succeeded",  "idle",
                               "fetchingUser", "failedFetchUser", "userFetched"};
const QStringList kSignInKeys{"auth_token", "auth_id", "refresh_token", "last_fcm_token"};

// Each publication as status, then "+auth" when signed in and "+otp" when the code step is due.
QStringList steps(const std::vector<AuthState>& states) {
    QStringList out;
    for (const auto& s : states) {
        out << kStatusNames.value(int(s.status)) + (s.isAuthenticated ? "+auth" : "") +
                   (s.pendingOnOtp ? "+otp" : "");
    }
    return out;
}

AuthResponse answer(AuthType type) {
    return AuthResponse::fromJson(nlohmann::json{
        {"message", "code sent"}, {"type", type == AuthType::newUser ? "new_user" : "existing_user"}});
}

User sampleUser() {
    return User::fromJson(nlohmann::json::parse(R"({
        "id": 7, "name": "Ahmad Zaki", "email": null, "phone_number": "+93700000101",
        "profile": {"city": "kabul", "latitude": "34.52", "longitude": "69.17"}
    })"));
}

PlaceInfo herat() {
    PlaceInfo p;
    p.country = "Afghanistan";
    p.state = "Herat";
    p.city = "herat";
    p.lat = 34.35;
    p.lng = 62.2;
    p.address = "Jada-e Walayat, Herat";
    return p;
}

// Every file under a folder, however deep.
int filesIn(const QString& folder) {
    int count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

} // namespace

class TestAuthCubit : public QObject {
    Q_OBJECT
    testsupport::FakeRepoAuth repo;
    testsupport::FlakySecureStore* store = nullptr; // owned by the secure storage service
    std::unique_ptr<testsupport::Peer> peer;
    ManualTimer* timer = nullptr;
    std::unique_ptr<SocketService> socket;
    std::unique_ptr<AuthCubit> cubit;
    QTemporaryDir cacheDir;
    QTemporaryDir prefsDir;

    void write(const QString& key, const QString& value) {
        testsupport::await(SecureStorageService::instance().write(key, value));
    }
    std::optional<QString> stored(const QString& key) {
        return testsupport::await(SecureStorageService::instance().read(key));
    }
    // Signed in with every key stored, the channel open and a picture in the cache.
    void signedIn() {
        for (const QString& key : kSignInKeys + QStringList{"device_id"})
            write(key, key + "-value");
        write("auth_id", "7");
        QVERIFY(testsupport::await(socket->connect(peer->url())));
        QNetworkDiskCache cache;
        cache.setCacheDirectory(cacheDir.path());
        QNetworkCacheMetaData meta;
        meta.setUrl(QUrl("http://127.0.0.1:1/media/logo.png"));
        meta.setSaveToDisk(true);
        QIODevice* device = cache.prepare(meta);
        device->write("picture");
        cache.insert(device);
        QVERIFY(filesIn(cacheDir.path()) > 0);
    }
    void channelIsClosed() {
        QTRY_COMPARE(peer->closeCodes, QList<int>{1000});
        QVERIFY(!socket->isConnectedTo(peer->url()));
        QVERIFY(!timer->isActive()); // and no reconnect is coming
    }
    static bool isSignedOut(const AuthState& s) {
        return !s.isAuthenticated && s.status == AuthStatus::succeeded && !s.pendingOnOtp &&
               s.error.isEmpty() && !s.currentUser && s.params.phoneNumber.isEmpty() && s.params.otp == 0 &&
               !s.params.type && s.params.userData->fullName.isEmpty() && s.params.userData->language == "fa";
    }

private slots:
    void initTestCase() {
        testsupport::useBundleTranslations(testsupport::kEnUs);
        kit::NetworkImageCache::instance().setCacheDirectory(cacheDir.path());
        kit::Preferences::shared().useFile(prefsDir.filePath("preferences.ini"));
        kit::Preferences::shared().load();
    }
    void init() {
        repo = testsupport::FakeRepoAuth();
        kit::Preferences::shared().setString(SecureStorageService::kPendingDeletes, QString());
        auto flaky = std::make_unique<testsupport::FlakySecureStore>();
        store = flaky.get();
        SecureStorageService::instance().setStore(std::move(flaky));
        peer = std::make_unique<testsupport::Peer>();
        QVERIFY(peer->listen());
        auto t = std::make_unique<ManualTimer>();
        timer = t.get();
        socket = std::make_unique<SocketService>(std::move(t));
        cubit = std::make_unique<AuthCubit>(repo, socket.get());
    }
    void cleanup() {
        cubit.reset();
        socket.reset();
        peer.reset();
    }

    void storedSignInCheck_data() {
        QTest::addColumn<QString>("token"); // "-" for none
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<QStringList>("published");
        QTest::newRow("a token: signed in, the service is not asked")
            << "abc" << false << QStringList{"succeeded+auth"};
        QTest::newRow("no token: signs out") << "-" << false << QStringList{"succeeded"};
        QTest::newRow("an empty token counts as none") << "" << false << QStringList{"succeeded"};
        QTest::newRow("an unreadable store signs out") << "abc" << true << QStringList{"succeeded"};
    }
    void storedSignInCheck() {
        QFETCH(QString, token);
        QFETCH(bool, readFails);
        QFETCH(QStringList, published);
        if (token != "-")
            write("auth_token", token);
        if (readFails)
            store->failingReads.insert("auth_token");
        StateRecorder<AuthState> recorder(*cubit);
        testsupport::ConsoleCapture console;
        testsupport::await(cubit->checkSignin());
        QTRY_COMPARE(steps(recorder.states), published);
        QVERIFY(repo.calls.isEmpty());
        const bool signsOut = published.first() == "succeeded";
        // A store that holds nothing is not cleared.
        QCOMPARE(store->calls.contains("removeAll"), signsOut && token != "-");
        if (!readFails) {
            QCOMPARE(console.lines().value(0),
                     QString("AuthCubit: checkSignin - token: ") + (token == "-" ? "null" : "exists"));
        } else {
            // Said by its kind, so that support tells a dead keyring from an ended session.
            QVERIFY2(console.lines().contains(
                         "AuthCubit: checkSignin - error: secure store: the keyring cannot be reached"),
                     qPrintable(console.lines().join('\n')));
        }
        QVERIFY(!console.lines().join('\n').contains("abc")); // the token itself is never printed
    }

    // A start with no stored sign-in: the signed-out state comes before the store is touched, the
    // earlier account ends, and the store is cleared only when it holds something.
    void signedOutStart_data() {
        QTest::addColumn<QString>("left"); // a key an earlier run left, "" for none
        QTest::newRow("empty store: no deletes") << "";
        QTest::newRow("a stale refresh token is cleared") << "refresh_token";
        QTest::newRow("the device id is cleared") << "device_id";
    }
    void signedOutStart() {
        QFETCH(QString, left);
        signedIn();
        // signedIn stored every key: take them out again but the one this row leaves.
        for (const QString& key : kSignInKeys + QStringList{"device_id"})
            if (key != left)
                testsupport::await(store->memory()->remove(key));
        int resets = 0;
        cubit->setAccountReset([&resets] { ++resets; });
        testsupport::Gate removals;
        store->removals = &removals;
        store->calls.clear();
        QStringList deletesAtPublication;
        QObject context;
        cubit->listen(&context, [&](const AuthState&, const AuthState&) {
            deletesAtPublication << QString::number(store->calls.filter("remove").size());
        });
        testsupport::await(cubit->checkSignin());
        QCOMPARE(deletesAtPublication, QStringList{"0"});
        QVERIFY(isSignedOut(cubit->state()));
        QCOMPARE(resets, 1);
        channelIsClosed();
        removals.open();
        QTRY_COMPARE(filesIn(cacheDir.path()), 0);
        if (left.isEmpty()) {
            QCOMPARE(store->calls.filter("remove"), QStringList());
        } else {
            QTRY_VERIFY(store->calls.contains("removeAll"));
            QCOMPARE(testsupport::await(store->memory()->read(left)), std::nullopt);
        }
        QCOMPARE(deletesAtPublication.size(), 1);
    }

    // A sign-in right after a signed-out start or a sign-out (whose page shows before the keyring
    // has answered) stores its tokens only once the store's clean-up is over: it must not delete
    // them.
    void aSignInWaitsForTheCleanUpOfASignedOutStart_data() {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("a signed-out start") << false;
        QTest::newRow("a sign-out") << true;
    }
    void aSignInWaitsForTheCleanUpOfASignedOutStart() {
        QFETCH(bool, signOut);
        testsupport::Gate removals;
        std::optional<QCoro::Task<>> signingOut;
        if (signOut) {
            signedIn();
            testsupport::await(cubit->checkSignin());
            store->removals = &removals;
            signingOut.emplace(cubit->signOut());
        } else {
            write("refresh_token", "stale");
            store->removals = &removals;
            testsupport::await(cubit->checkSignin());
        }
        QVERIFY(isSignedOut(cubit->state()));
        repo.logins.answer(answer(AuthType::existUser));
        testsupport::await(cubit->authenticate("+93700000101"));
        cubit->setOtp("1234");
        auto completing = cubit->completeProfile("en", true);
        QVERIFY(removals.isWaited());
        QVERIFY(!repo.calls.contains("completeAuth"));
        removals.open();
        testsupport::await(std::move(completing));
        QCOMPARE(repo.calls.last(), "completeAuth");
        if (signingOut)
            testsupport::await(std::move(*signingOut));
    }

    void existingAccountSignsInWithTheCode() {
        write("auth_token", "issued");
        repo.logins.answer(answer(AuthType::existUser));
        StateRecorder<AuthState> recorder(*cubit);
        testsupport::await(cubit->authenticate("+93700000101"));
        // The number is published before the request goes.
        QCOMPARE(steps(recorder.states), (QStringList{"idle", "loading", "succeeded+otp"}));
        QCOMPARE(recorder.states[0].params.phoneNumber, "+93700000101");
        QCOMPARE(cubit->state().params.type, std::optional(AuthType::existUser));

        cubit->setOtp("0123"); // stored as a number: the leading zero goes
        QCOMPARE(cubit->state().params.otp, 123);
        recorder.restart(cubit->state());
        testsupport::await(cubit->completeProfile("en", true));
        // The completion, then the stored-token check it starts.
        QTRY_COMPARE(steps(recorder.states),
                     (QStringList{"loading+otp", "succeeded+auth+otp", "succeeded+auth+otp"}));
        QCOMPARE(repo.calls, (QStringList{"authenticate +93700000101", "completeAuth"}));
        QCOMPARE(repo.completions[0].userData->language, "en");
        QCOMPARE(repo.completions[0].otp, 123);
    }

    void aWrongCodeKeepsTheCodeStep() {
        repo.logins.answer(answer(AuthType::existUser));
        testsupport::await(cubit->authenticate("+93700000101"));
        cubit->setOtp("9999");
        repo.steps.fail("The code is wrong.");
        StateRecorder<AuthState> recorder(*cubit);
        testsupport::await(cubit->completeProfile("fa", true));
        QCOMPARE(steps(recorder.states), (QStringList{"loading+otp", "error+otp"}));
        QCOMPARE(cubit->state().error, "The code is wrong.");
        QCOMPARE(cubit->state().params.otp, 9999);
        cubit->setOtp("12a4"); // not a number: nothing changes
        QCOMPARE(recorder.states.size(), std::size_t(2));
        QCOMPARE(cubit->state().params.otp, 9999);
    }

    void newVendorCompletesTheProfileThenTheCode() {
        repo.logins.answer(answer(AuthType::newUser));
        testsupport::await(cubit->authenticate("+93700000150"));
        QCOMPARE(cubit->state().pendingOnOtp, false);
        cubit->setFullName(std::nullopt); // ignored
        cubit->setFullName(QString("Mariam Sadat"));
        cubit->setLocation(herat());
        StateRecorder<AuthState> recorder(*cubit);
        auto gate = repo.steps.answerLater(true);
        auto registering = cubit->completeProfile("ps");
        QCOMPARE(steps(recorder.states), QStringList{"loading"});
        gate->open();
        testsupport::await(std::move(registering));
        // Registered, not signed in: the code step is next.
        QCOMPARE(steps(recorder.states), (QStringList{"loading", "succeeded+otp"}));
        const ParamsRegister& sent = repo.completions.value(0);
        QCOMPARE(sent.type, std::optional(AuthType::newUser));
        QCOMPARE(sent.userData->fullName, "Mariam Sadat");
        QCOMPARE(sent.userData->city, "herat");
        QCOMPARE(sent.userData->country, std::optional<QString>("Afghanistan"));
        QCOMPARE(sent.userData->address, std::optional<QString>("Jada-e Walayat, Herat"));
        QCOMPARE(sent.userData->latitude, 34.35);
        QCOMPARE(sent.userData->language, "ps");
        QCOMPARE(cubit->state().params.userData->language, "ps");

        write("auth_token", "issued"); // as the code check stores it
        cubit->setOtp("4321");
        recorder.restart(cubit->state());
        testsupport::await(cubit->completeProfile("ps", true));
        QTRY_COMPARE(steps(recorder.states),
                     (QStringList{"loading+otp", "succeeded+auth+otp", "succeeded+auth+otp"}));
        QCOMPARE(repo.calls.last(), "verifyOTP +93700000150 4321");
    }

    void resendAndReset() {
        StateRecorder<AuthState> recorder(*cubit);
        testsupport::await(cubit->resendOtp()); // no account type known yet: an existing one
        repo.steps.fail("Try later.");
        testsupport::await(cubit->resendOtp());
        QCOMPARE(steps(recorder.states), (QStringList{"loading", "succeeded", "loading", "error"}));
        QCOMPARE(repo.calls, (QStringList{"resendOtp  existing", "resendOtp  existing"}));
        cubit->setFullName(QString("Someone"));
        cubit->resetStatus();
        QVERIFY(isSignedOut(cubit->state()));
    }

    void profileUpdate_data() {
        QTest::addColumn<QString>("failWith");
        QTest::addColumn<bool>("userHeld");
        QTest::addColumn<QStringList>("published");
        QTest::newRow("then the user is loaded")
            << "" << false << QStringList{"loading", "succeeded", "fetchingUser", "userFetched"};
        QTest::newRow("a user already held is not loaded again")
            << "" << true << QStringList{"loading", "succeeded"};
        QTest::newRow("failed") << "Not saved." << false << QStringList{"loading", "error"};
    }
    void profileUpdate() {
        QFETCH(QString, failWith);
        QFETCH(bool, userHeld);
        QFETCH(QStringList, published);
        if (userHeld) {
            repo.users.answer(sampleUser());
            testsupport::await(cubit->fetchUser());
        }
        repo.calls.clear();
        repo.users.answer(sampleUser());
        if (!failWith.isEmpty())
            repo.steps.fail(failWith);
        StateRecorder<AuthState> recorder(*cubit);
        UpdatePofileFormData data;
        data.name = "Ahmad Zaki";
        testsupport::await(cubit->updateProfile(data));
        QTRY_COMPARE(steps(recorder.states), published);
        QCOMPARE(cubit->state().error, failWith);
        QCOMPARE(repo.updates.value(0).name, std::optional<QString>("Ahmad Zaki"));
        QCOMPARE(repo.calls.contains("fetchCurrentUserData"), failWith.isEmpty() && !userHeld);
        if (failWith.isEmpty())
            QCOMPARE(cubit->state().currentUser->fullName, "Ahmad Zaki");
    }

    void accountDeletion_data() {
        QTest::addColumn<QString>("failWith");
        QTest::addColumn<QStringList>("published");
        QTest::newRow("signs out") << "" << QStringList{"loading+auth", "succeeded"};
        QTest::newRow("failed: still signed in")
            << "Not deleted." << QStringList{"loading+auth", "error+auth"};
    }
    void accountDeletion() {
        QFETCH(QString, failWith);
        QFETCH(QStringList, published);
        signedIn();
        testsupport::await(cubit->checkSignin());
        if (!failWith.isEmpty())
            repo.steps.fail(failWith);
        StateRecorder<AuthState> recorder(*cubit);
        testsupport::await(cubit->deleteAccount());
        QTRY_COMPARE(steps(recorder.states), published);
        QCOMPARE(stored("device_id").has_value(), !failWith.isEmpty());
    }

    // The store refuses nothing, or its delete of everything: the channel is closed, the cache
    // emptied and the signed-out state published either way.
    void signOut_data() {
        QTest::addColumn<bool>("storeFails");
        QTest::newRow("store answers") << false;
        QTest::newRow("store refuses") << true;
    }
    void signOut() {
        QFETCH(bool, storeFails);
        signedIn();
        testsupport::await(cubit->checkSignin());
        store->failRemoveAll = storeFails;
        StateRecorder<AuthState> recorder(*cubit);
        testsupport::ConsoleCapture console;
        testsupport::await(cubit->signOut());
        QCOMPARE(recorder.states.size(), std::size_t(1));
        QVERIFY(isSignedOut(recorder.states[0]));
        channelIsClosed();
        QCOMPARE(filesIn(cacheDir.path()), 0);
        // The app's own keys go one by one before the store's delete of everything is tried.
        QVERIFY(!stored("device_id").has_value());
        QCOMPARE(console.lines().contains("AuthCubit: signOut - comprehensive app data clearing completed"),
                 true);
        // A refusal of the store is kept as still to delete: no step of the sign-out failed.
        QVERIFY(console.lines().filter("AuthCubit: signOut - error during clearing: ").isEmpty());
    }

    // The keyring refuses to delete the access token: the session still ends at once (the REST
    // session reads no token from then on), the key's name is kept in the preferences, and the next
    // start deletes it before it reads the stored sign-in.
    void refusedDeletionEndsTheSessionAndIsDoneAtTheNextStart_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("stillRefused"); // the keyring refuses at the next start too
        QTest::newRow("sign-out") << "signOut" << false;
        QTest::newRow("settings") << "clearAll" << false;
        QTest::newRow("not registered") << "wipe" << false;
        QTest::newRow("refused again at the next start") << "signOut" << true;
    }
    void refusedDeletionEndsTheSessionAndIsDoneAtTheNextStart() {
        QFETCH(QString, road);
        QFETCH(bool, stillRefused);
        signedIn();
        testsupport::await(cubit->checkSignin());
        QVERIFY(cubit->state().isAuthenticated);
        store->failingRemoves.insert("auth_token");
        store->failRemoveAll = true; // a locked entry stays through a delete of everything too
        if (road == "signOut") {
            testsupport::await(cubit->signOut());
        } else if (road == "clearAll") {
            testsupport::FakeRepoVendor vendors;
            VendorCubit vendor(vendors);
            UserCubit user(repo);
            testsupport::await(cubit->signOutAndClearAll([&] { return SignedInHolders{user, vendor}; }));
        } else {
            testsupport::await(cubit->wipeSecureStore());
        }
        QCOMPARE(stored("auth_token"), std::nullopt);
        const auto mark = kit::Preferences::shared().getString(SecureStorageService::kPendingDeletes);
        QCOMPARE(mark, std::optional<QString>("auth_token"));
        // The keychain itself still holds it.
        QCOMPARE(testsupport::await(store->memory()->read("auth_token")),
                 std::optional<QString>("auth_token-value"));

        // The next start: the same keychain, a new run.
        auto next = std::make_unique<testsupport::FlakySecureStore>(store->memory());
        store = next.get();
        if (stillRefused) {
            store->failingRemoves.insert("auth_token");
            store->failRemoveAll = true;
        }
        SecureStorageService::instance().setStore(std::move(next));
        AuthCubit started(repo, socket.get());
        StateRecorder<AuthState> recorder(started);
        testsupport::await(started.checkSignin());
        QVERIFY(!started.state().isAuthenticated);
        const qsizetype removed = store->calls.indexOf("remove auth_token");
        const qsizetype read = store->calls.indexOf("read auth_token");
        QVERIFY2(removed >= 0 && (read < 0 || removed < read), qPrintable(store->calls.join(", ")));
        const auto kept = testsupport::await(store->memory()->read("auth_token"));
        QCOMPARE(kept.has_value(), stillRefused);
        QCOMPARE(kit::Preferences::shared().getString(SecureStorageService::kPendingDeletes),
                 std::optional<QString>(stillRefused ? "auth_token" : ""));
        // A new sign-in writes the key again: it is no longer to delete.
        write("auth_token", "new-token");
        QCOMPARE(stored("auth_token"), std::optional<QString>("new-token"));
        QCOMPARE(kit::Preferences::shared().getString(SecureStorageService::kPendingDeletes),
                 std::optional<QString>(""));
    }

    // The holder may go while its sign-out waits for the keyring (the app closes): the sign-out
    // still deletes every key and touches nothing of the freed holder.
    void aHolderGoneDuringItsSignOut_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("sign-out") << "signOut";
        QTest::newRow("settings") << "clearAll";
    }
    void aHolderGoneDuringItsSignOut() {
        QFETCH(QString, road);
        signedIn();
        testsupport::await(cubit->checkSignin());
        testsupport::Gate keyring;
        store->removals = &keyring;
        QCoro::Task<> signingOut =
            road == "signOut"
                ? cubit->signOut()
                : cubit->signOutAndClearAll([]() -> SignedInHolders { throw std::logic_error("gone"); });
        QVERIFY(keyring.isWaited());
        cubit.reset();
        keyring.open();
        testsupport::await(std::move(signingOut));
        for (const QString& key : kSignInKeys)
            QCOMPARE(testsupport::await(store->memory()->read(key)), std::nullopt);
    }

    // A key written clears its mark. When the preferences refuse the change, that is said once
    // (no value), and a later use of the store tries again once a few seconds have passed (not at
    // every use), so that no stale mark deletes the new session's key at the next start.
    void aMarkThePreferencesRefuseIsSaidOnceAndSavedLater() {
        SecureStorageService::instance().setMarksRetryInterval(std::chrono::milliseconds(1500));
        const auto restore = qScopeGuard([] {
            SecureStorageService::instance().setMarksRetryInterval(SecureStorageService::kMarksRetryInterval);
        });
        signedIn();
        testsupport::await(cubit->checkSignin());
        store->failingRemoves = {"auth_token", "refresh_token"};
        testsupport::await(cubit->signOut());
        const QString prefsFile = kit::Preferences::shared().fileName();
        QCOMPARE(QSettings(prefsFile, QSettings::IniFormat)
                     .value(SecureStorageService::kPendingDeletes)
                     .toString(),
                 QString("auth_token,refresh_token"));
        store->failingRemoves.clear();
        // The preferences' folder is out of reach: a plain file stands in its place.
        const QString folder = QFileInfo(prefsFile).absolutePath();
        const QString aside = folder + ".aside";
        QVERIFY(QDir().rename(folder, aside));
        {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        testsupport::ConsoleCapture console;
        QStringList warnings;
        static QStringList* sink = nullptr;
        sink = &warnings;
        const auto previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg && sink)
                    sink->append(text);
            });
        write("auth_token", "new-token");
        write("refresh_token", "new-refresh");
        QCOMPARE(stored("auth_token"), std::optional<QString>("new-token"));
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(aside, folder));
        // What the file on disk holds: QSettings objects of one process share what they hold.
        const auto marksInTheFile = [&prefsFile] {
            QFile file(prefsFile);
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("<unreadable>");
            const QString text = QString::fromUtf8(file.readAll());
            const QRegularExpression line(QStringLiteral("^") + SecureStorageService::kPendingDeletes +
                                              QStringLiteral("=\"?([^\"\n]*)\"?$"),
                                          QRegularExpression::MultilineOption);
            return line.match(text).captured(1);
        };
        for (int i = 0; i < 5; ++i)
            stored("device_id"); // uses of the store right after the refusal: not tried again
        QCOMPARE(marksInTheFile(), QString("auth_token,refresh_token"));
        QTest::qWait(1600);  // past the retry interval the test set
        stored("device_id"); // a later use of the store
        qInstallMessageHandler(previous);
        sink = nullptr;
        const QStringList said = warnings.filter("still to delete");
        QCOMPARE(said.size(), 1);
        QVERIFY2(!said[0].contains("new-token") && !said[0].contains("new-refresh"), qPrintable(said[0]));
        QCOMPARE(marksInTheFile(), QString());
    }

    // The store refuses each key in turn: the others still go, the channel closes, the other holders
    // are reset and the signed-out state is published in every row. The device id always stays.
    void signOutAndClearAll_data() {
        QTest::addColumn<QString>("refused");
        QTest::newRow("nothing refused") << "";
        for (const QString& key : kSignInKeys)
            QTest::newRow(qPrintable(key + " refused")) << key;
    }
    void signOutAndClearAll() {
        QFETCH(QString, refused);
        signedIn();
        testsupport::await(cubit->checkSignin());
        testsupport::FakeRepoVendor vendors;
        VendorCubit vendor(vendors);
        vendor.setName("Demo Kabob House");
        UserCubit user(repo);
        repo.users.answer(sampleUser());
        testsupport::await(user.fetchUser());
        if (!refused.isEmpty())
            store->failingRemoves.insert(refused);
        StateRecorder<AuthState> recorder(*cubit);
        testsupport::await(cubit->signOutAndClearAll([&] { return SignedInHolders{user, vendor}; }));
        QCOMPARE(recorder.states.size(), std::size_t(1));
        QVERIFY(isSignedOut(recorder.states[0]));
        channelIsClosed();
        QVERIFY(!user.state().currentUser);
        QVERIFY(vendor.state() == VendorState{});
        QCOMPARE(store->calls.filter("remove").size(), 4);
        // A key the store refused reads as none too: the session ends whatever the keyring says.
        for (const QString& key : kSignInKeys)
            QVERIFY(!stored(key).has_value());
        QCOMPARE(stored("device_id"), std::optional<QString>("device_id-value"));
    }

    void signOutAndClearAllGoesOnWhenTheHoldersAreNotFound() {
        signedIn();
        StateRecorder<AuthState> recorder(*cubit);
        testsupport::ConsoleCapture console;
        testsupport::await(
            cubit->signOutAndClearAll([]() -> SignedInHolders { throw std::logic_error("no provider"); }));
        QCOMPARE(recorder.states.size(), std::size_t(1));
        QVERIFY(isSignedOut(recorder.states[0]));
        QVERIFY(console.lines().contains(
            "AuthCubit: signOutAndClearAll - error clearing other cubits: no provider"));
        channelIsClosed();
    }

    // A user fetch answered after clear (a sign-out) must not put the previous account back.
    void userAnswerAfterClearIsDropped_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("answered") << false;
        QTest::newRow("failed") << true;
    }
    void userAnswerAfterClearIsDropped() {
        QFETCH(bool, fails);
        UserCubit user(repo);
        const auto gate =
            fails ? repo.users.failLater("old account down") : repo.users.answerLater(sampleUser());
        auto running = user.fetchUser();
        user.clear();
        StateRecorder<UserState> recorder(user);
        gate->open();
        testsupport::await(std::move(running));
        QCOMPARE(recorder.states.size(), std::size_t(0));
        QVERIFY(!user.state().currentUser);
        QCOMPARE(user.state().error, QString());
        // The next account's fetch is published.
        repo.users.answer(sampleUser());
        testsupport::await(user.fetchUser());
        QCOMPARE(user.state().currentUser, std::optional(sampleUser()));
    }

    void userHolder() {
        UserCubit user(repo);
        StateRecorder<UserState> recorder(user);
        repo.users.fail("No user.");
        testsupport::await(user.fetchUser());
        QCOMPARE(user.state().error, "No user.");
        repo.users.answer(sampleUser());
        testsupport::await(user.fetchUser());
        testsupport::await(user.fetchUser()); // held: not asked again
        QCOMPARE(repo.calls.filter("fetchCurrentUserData").size(), 2);
        // fetching, failed, fetching, fetched: every publication reaches the listeners.
        QCOMPARE(recorder.states.size(), std::size_t(4));
        QCOMPARE(user.state().currentUser, std::optional(sampleUser()));

        QCOMPARE(testsupport::await(user.setLanguage("ps")), true);
        repo.steps.fail("Not saved.");
        QCOMPARE(testsupport::await(user.setLanguage("en")), false);
        QCOMPARE(repo.updates.size(), 2);
        QCOMPARE(repo.updates[0].language, std::optional<QString>("ps"));
        QVERIFY(!repo.updates[0].name && !repo.updates[0].picturePath);
        QCOMPARE(recorder.states.size(), std::size_t(4)); // the language changes no state

        user.clear();
        QVERIFY(!user.state().currentUser);
        QVERIFY(user.state().error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAuthCubit)
#include "test_auth_cubit.moc"
