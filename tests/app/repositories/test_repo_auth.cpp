/*
 * Drives RepoAuthImp and RepoNotificationImpl against a fake service process through a
 * RestSession. It checks the method, body or form each operation sends, the order in which session
 * keys are written to and removed from the secure store, and the translated AppException text each
 * operation fails with. init gives every test a reset service, a fresh RecordingStore installed in
 * SecureStorageService, a new session with its interceptors and new repositories, then marks the
 * service log so requestsTo sees only that test's requests. signIn stores a token pair issued by
 * the service and clears the store's record, so checks see only the operation under test. The use
 * cases are checked against NotingRepo, which records the repository call each one makes.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_service_process.h"

#include <applications/usecases/auth/auth_use_case.h>
#include <applications/usecases/auth/complete_auth_use_case.h>
#include <domain/app_exception.h>
#include <infrastructure/repositories/repo_auth_imp.h>
#include <infrastructure/repositories/repo_notification_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/rest_session.h>
#include <presentation/resources/app_string.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace std::chrono_literals;
using namespace orvane;
using testsupport::await;

namespace {

// Paths come from the repositories themselves, so the request log is searched under whatever path
// they use.
const QString kLogin = RepoAuthImp::kLoginPath;
const QString kVerify = RepoAuthImp::kVerifyPath;
const QString kResend = RepoAuthImp::kResendPath;
const QString kDetail = RepoAuthImp::kUserDetailPath;
const QString kDelete = RepoAuthImp::kDeletePath;
const QString kToken = RepoNotificationImpl::kPath;
// The first number is an account the service already knows (phoneStep expects existUser); the
// second is unknown to it and registers as a new user.
const QString kDemoPhone = QStringLiteral("+93700000001");
const QString kNewPhone = QStringLiteral("+93700000077");
constexpr qint64 kCode = 123456; // the fixture's "otp_code"

// The three keys that make up a signed-in session. RecordingStore notes, counts and can fail only
// writes of these.
bool isSessionKey(const QString& key) {
    return key == SecureStorageService::kAuthToken || key == SecureStorageService::kRefreshToken ||
           key == SecureStorageService::kAuthId;
}

// A store in memory that keeps the order of its writes and removals of the session keys (the
// device id goes by unnoted) and can fail one of those writes.
class RecordingStore : public kit::SecureStore {
public:
    // One entry per noted step, as "write <key>" or "remove <key>", for example "write
    // auth_token".
    QStringList operations;
    int failWrite = 0;                    // the number of the session write that fails, 0 for none
    std::function<void()> onSessionWrite; // run as a session write reaches the store

    // Reads pass straight to the memory store and are not noted.
    QCoro::Task<std::optional<QString>> read(QString key) override { co_return co_await inner_.read(key); }
    QCoro::Task<> write(QString key, QString value) override {
        if (isSessionKey(key)) {
            // writes_ counts session writes from 1. When it reaches failWrite the write throws
            // before being noted or stored. For example, failWrite 2 fails the refresh token at
            // sign-in, so only "write auth_token" is noted before the repository's cleanup.
            if (++writes_ == failWrite)
                throw kit::SecureStoreError("keyring locked");
            // The hook runs before the write is noted or stored, so a sign-out it starts falls
            // between the sign-in's writes.
            if (onSessionWrite)
                onSessionWrite();
            operations << "write " + key;
        }
        // Every key, session or not, ends up in the memory store.
        co_await inner_.write(key, value);
    }
    QCoro::Task<> remove(QString key) override {
        // Only removals of session keys are noted, so a cleanup shows up as "remove <key>" after
        // the writes it undoes.
        if (isSessionKey(key))
            operations << "remove " + key;
        co_await inner_.remove(key);
    }
    // removeAll passes through without being noted.
    QCoro::Task<> removeAll() override { co_await inner_.removeAll(); }

private:
    kit::MemorySecureStore inner_;
    // Counts every session write since this store was made.
    int writes_ = 0;
};

// Runs the task to its end and gives the AppException's message, or an empty string on success.
// Any other exception escapes and fails the test.
QString failureOf(QCoro::Task<> task) {
    try {
        await(std::move(task));
    } catch (const AppException& e) {
        return e.message();
    }
    return {};
}

QJsonObject bodyOf(const QJsonObject& line) {
    // The service logs each body as text; it is parsed back into an object, and a body that is not
    // a JSON object gives an empty one.
    return QJsonDocument::fromJson(line["body"].toString().toUtf8()).object();
}

// The logged form as name=value (files as name=<filename>), in order.
QStringList formOf(const QJsonObject& line) {
    QStringList out;
    for (const auto& value : line["form"].toArray()) {
        const QJsonObject part = value.toObject();
        // For example, a picture part logs as profile.picture=<me.jpg> and a plain field as
        // name=<value>.
        out << part["name"].toString() + "=" +
                   (part.contains("filename") ? "<" + part["filename"].toString() + ">"
                                              : part["value"].toString());
    }
    return out;
}

// Registration parameters with a fixed profile; only the phone, the code and the type vary between
// tests.
ParamsRegister params(const QString& phone, qint64 otp, std::optional<AuthType> type) {
    UserData data;
    data.fullName = "Zahra Karimi";
    data.city = "Herat";
    data.country = "Afghanistan";
    data.language = "fa";
    data.latitude = 34.35;
    data.longitude = 62.2;
    // The profile sits behind a shared pointer to const, so every copyWith made from these params
    // keeps the same profile.
    return ParamsRegister::init().copyWith(
        {.phoneNumber = phone, .otp = otp, .type = type, .userData = std::make_shared<const UserData>(data)});
}

// A repository that only notes which operation was called, for the use cases.
class NotingRepo : public RepoAuth {
public:
    // One entry per call, naming the operation and its phone, and for verifyOTP also its code.
    QStringList calls;
    QCoro::Task<AuthResponse> authenticate(QString phone) override {
        calls << "authenticate " + phone;
        // Always answers existUser, which useCasesPassFailuresThrough checks comes through
        // AuthUseCase unchanged.
        co_return AuthResponse{"sent", AuthType::existUser};
    }
    QCoro::Task<> completeAuth(ParamsRegister p) override {
        calls << "completeAuth " + p.phoneNumber;
        co_return;
    }
    QCoro::Task<> verifyOTP(ParamsVerifyOtp p) override {
        calls << QStringLiteral("verifyOTP %1 %2").arg(p.phone).arg(p.otp);
        co_return;
    }
    QCoro::Task<> resendOtp(QString, AuthType) override { co_return; }
    QCoro::Task<User> fetchCurrentUserData() override { co_return User{}; }
    QCoro::Task<> updateProfile(UpdatePofileFormData) override { co_return; }
    QCoro::Task<> deleteAccount() override {
        throw AppException("gone");
        // The co_return makes this a coroutine, so the throw is carried by the returned task
        // instead of escaping the call, and failureOf can catch it.
        co_return;
    }
};

} // namespace

// Test case sharing one fake service process across all tests; the session, the repositories and
// the store are rebuilt in init for each test.
class TestRepoAuth : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    std::unique_ptr<RestSession> session;
    std::unique_ptr<RepoAuthImp> repo;
    std::unique_ptr<RepoNotificationImpl> notifications;
    // Points into the RecordingStore that init hands to SecureStorageService, so a test can read
    // or set its record after ownership has moved.
    RecordingStore* store = nullptr;

    // Tells the service to answer requests to path with status. An empty body leaves the service's
    // default failure body.
    void inject(int status, const QString& path, const QJsonObject& body = {}) {
        QJsonObject rule{{"status", status}, {"path", path}};
        if (!body.isEmpty())
            rule.insert("body", body);
        service.control("fail", rule);
    }
    std::optional<QString> stored(const QString& key) {
        return await(SecureStorageService::instance().read(key));
    }
    // Stores a valid token pair straight into secure storage, without any sign-in request, so
    // operations that need a session can run.
    void signIn() {
        const QJsonObject pair = service.control("issue-tokens");
        await(SecureStorageService::instance().write(SecureStorageService::kAuthToken,
                                                     pair["access"].toString()));
        await(SecureStorageService::instance().write(SecureStorageService::kRefreshToken,
                                                     pair["refresh"].toString()));
        // Clears what the sign-in itself noted and turns off write failures, and markLog hides the
        // control requests, so only the operation under test is seen.
        store->operations.clear();
        store->failWrite = 0;
        service.markLog();
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        // Loads the en-US translations, so the texts compared below are the ones the app shows.
        testsupport::useBundleTranslations(testsupport::kEnUs);
        const QStringList texts{AppStrings::errorAuthLoginFailed(),
                                AppStrings::errorAuthCompleteProfileFailed(),
                                AppStrings::errorAuthInvalidOtp(),
                                AppStrings::errorAuthVerifyOtpFailed(),
                                AppStrings::errorAuthResendOtpFailed(),
                                AppStrings::errorAuthFetchUserFailed(),
                                AppStrings::errorAuthUpdateProfileFailed(),
                                AppStrings::errorAuthDeleteAccountFailed(),
                                AppStrings::errorNotificationTokenSendFailed(),
                                AppStrings::errorGenericPleaseTryAgain()};
        // All different and translated, or a test could not tell them apart.
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
        // A text beginning with "error." would be taken for one left untranslated.
        QVERIFY(!AppStrings::errorAuthInvalidOtp().startsWith("error."));
    }
    void init() {
        service.control("reset");
        auto recording = std::make_unique<RecordingStore>();
        store = recording.get();
        // The store goes in before the session and the repositories are made, so every one of them
        // reads and writes through it.
        SecureStorageService::instance().setStore(std::move(recording));
        session = std::make_unique<RestSession>(kit::http::ClientOptions{service.baseUrl(), 5s},
                                                SecureStorageService::instance());
        session->installInterceptors();
        repo = std::make_unique<RepoAuthImp>(session->client(), LoggerService::instance(),
                                             SecureStorageService::instance());
        notifications = std::make_unique<RepoNotificationImpl>(session->client(), LoggerService::instance());
        // Marks the log after setup, so requestsTo counts only the test's own requests.
        service.markLog();
    }

    void phoneStep_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<AuthType>("type");
        QTest::newRow("existing account") << kDemoPhone << AuthType::existUser;
        QTest::newRow("new number") << kNewPhone << AuthType::newUser;
    }
    void phoneStep() {
        QFETCH(QString, phone);
        QFETCH(AuthType, type);
        LoggerService& logger = LoggerService::instance();
        AuthUseCase useCase(*repo, logger);
        const AuthResponse answer = await(useCase.call(phone));
        QCOMPARE(answer.authType, type);
        QVERIFY(!answer.message.isEmpty());
        const auto lines = service.requestsTo(kLogin);
        QCOMPARE(lines.size(), 1);
        // The phone step is a PATCH carrying a form rather than JSON, with role=1. It carries no
        // authorization header because nobody is signed in yet.
        QCOMPARE(lines[0]["method"].toString(), "PATCH");
        QCOMPARE(formOf(lines[0]), (QStringList{"phone_number=" + phone, "role=1"}));
        QVERIFY(!lines[0]["headers"].toObject().contains("authorization"));
    }

    // Sign-in of an existing account: the body, then the three keys in their order.
    void signInStoresTheTokens() {
        const ParamsRegister p = params(kDemoPhone, kCode, AuthType::existUser);
        await(CompleteAuthUseCase(*repo).call(p, true));
        const auto lines = service.requestsTo(kLogin);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["method"].toString(), "POST");
        // The logged body must equal what ParamsRegister::toJson makes of the same params, so
        // every field they serialize is sent.
        QCOMPARE(bodyOf(lines[0]),
                 QJsonDocument::fromJson(QByteArray::fromStdString(p.toJson().dump())).object());
        // The code must arrive as a number, not as text.
        QCOMPARE(bodyOf(lines[0])["otp"].toInteger(), kCode);
        QCOMPARE(store->operations,
                 (QStringList{"write auth_token", "write refresh_token", "write auth_id"}));
        // The account the service signs in here has id 3.
        QCOMPARE(stored(SecureStorageService::kAuthId), std::optional<QString>("3"));
        // The stored pair is the one the service accepts now.
        const User user = await(repo->fetchCurrentUserData());
        QCOMPARE(user.fullName, "Demo Vendor");
        // The detail read is a GET.
        QCOMPARE(service.requestsTo(kDetail).first()["method"].toString(), "GET");
    }

    // Registration stores nothing; the code check then stores in its own order.
    void registrationThenCodeCheck() {
        const ParamsRegister p = params(kNewPhone, 0, AuthType::newUser);
        // justOtp false with a new-user type takes the registration route, which writes no key.
        await(CompleteAuthUseCase(*repo).call(p, false));
        QVERIFY(store->operations.isEmpty());
        QCOMPARE(stored(SecureStorageService::kAuthToken), std::nullopt);
        QCOMPARE(bodyOf(service.requestsTo(kLogin).first())["type"].toString(), "new_user");
        // The profile's language goes out as pf_lang inside user_data.
        QCOMPARE(bodyOf(service.requestsTo(kLogin).first())["user_data"].toObject()["pf_lang"].toString(),
                 "fa");

        // A wrong code fails with the code-check text and stores nothing; the right code then
        // succeeds.
        QCOMPARE(failureOf(CompleteAuthUseCase(*repo).call(p.copyWith({.otp = 9999}), true)),
                 AppStrings::errorAuthVerifyOtpFailed());
        await(CompleteAuthUseCase(*repo).call(p.copyWith({.otp = kCode}), true));
        const auto checks = service.requestsTo(kVerify);
        QCOMPARE(checks.size(), 2);
        QCOMPARE(checks[1]["method"].toString(), "POST");
        QCOMPARE(bodyOf(checks[1]), (QJsonObject{{"phone_number", kNewPhone}, {"otp", kCode}}));
        // The code check writes the id before the refresh token, unlike sign-in's order.
        QCOMPARE(store->operations,
                 (QStringList{"write auth_token", "write auth_id", "write refresh_token"}));
        const User user = await(repo->fetchCurrentUserData());
        QCOMPARE(user.fullName, "Zahra Karimi");
        QCOMPARE(user.profile.city, std::optional<QString>("Herat"));
        QCOMPARE(user.whatsappSupport, "+93700000099");
        // The stored id is the id the service gives for the new account.
        QCOMPARE(stored(SecureStorageService::kAuthId), std::optional<QString>(QString::number(user.id)));
    }

    // A failed write leaves no half session: what this call wrote is removed again.
    void failedWriteLeavesNoHalfSession_data() {
        QTest::addColumn<bool>("codeCheck");
        QTest::addColumn<int>("failWrite");
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QString>("failure");
        QTest::newRow("sign-in, second write")
            << false << 2 << QStringList{"write auth_token", "remove auth_token"}
            << AppStrings::errorGenericPleaseTryAgain();
        // The third write failing leaves the access and refresh tokens written, and both are
        // removed in the order they were written; the id was never written, so it is not removed.
        QTest::newRow("sign-in, third write") << false << 3
                                              << QStringList{"write auth_token", "write refresh_token",
                                                             "remove auth_token", "remove refresh_token"}
                                              << AppStrings::errorGenericPleaseTryAgain();
        QTest::newRow("code check, second write")
            << true << 2 << QStringList{"write auth_token", "remove auth_token"}
            << AppStrings::errorAuthVerifyOtpFailed();
        // A first write that fails leaves nothing written, so nothing is removed either.
        QTest::newRow("code check, first write")
            << true << 1 << QStringList{} << AppStrings::errorAuthVerifyOtpFailed();
    }
    void failedWriteLeavesNoHalfSession() {
        QFETCH(bool, codeCheck);
        QFETCH(int, failWrite);
        QFETCH(QStringList, operations);
        QFETCH(QString, failure);
        // Registers the new number first, as in registrationThenCodeCheck, so the code check has
        // an account to confirm.
        if (codeCheck)
            await(repo->completeAuth(params(kNewPhone, 0, AuthType::newUser)));
        // Set after the registration, which writes no session key, so the count starts at the
        // check's first write.
        store->failWrite = failWrite;
        const QString failed =
            codeCheck ? failureOf(repo->verifyOTP(ParamsVerifyOtp{kNewPhone, kCode}))
                      : failureOf(repo->completeAuth(params(kDemoPhone, kCode, AuthType::existUser)));
        QCOMPARE(failed, failure);
        QCOMPARE(store->operations, operations);
        for (const QString& key : {SecureStorageService::kAuthToken, SecureStorageService::kRefreshToken,
                                   SecureStorageService::kAuthId})
            QCOMPARE(stored(key), std::nullopt);
    }

    // A sign-out that begins while the sign-in's tokens are being stored: nothing more is written
    // (what landed is the sign-out's to delete, and reads as none), and the sign-in fails with its
    // own text for a failure that is no failed request.
    void aSignOutDuringTheSignInsWritesFailsIt_data() {
        QTest::addColumn<bool>("codeCheck");
        QTest::addColumn<QString>("failure");
        QTest::newRow("sign-in") << false << AppStrings::errorGenericPleaseTryAgain();
        QTest::newRow("code check") << true << AppStrings::errorAuthVerifyOtpFailed();
    }
    void aSignOutDuringTheSignInsWritesFailsIt() {
        QFETCH(bool, codeCheck);
        QFETCH(QString, failure);
        if (codeCheck)
            await(repo->completeAuth(params(kNewPhone, 0, AuthType::newUser)));
        // The hook clears itself first, so the sign-out runs once, inside the first session write
        // and before that write is noted.
        store->onSessionWrite = [this] {
            store->onSessionWrite = nullptr;
            SecureStorageService::instance().endAccount(); // as every sign-out begins
        };
        const QString failed =
            codeCheck ? failureOf(repo->verifyOTP(ParamsVerifyOtp{kNewPhone, kCode}))
                      : failureOf(repo->completeAuth(params(kDemoPhone, kCode, AuthType::existUser)));
        QCOMPARE(failed, failure);
        // Only the first write is noted; the later two never reach the store, and what landed
        // reads as none.
        QCOMPARE(store->operations, QStringList{"write auth_token"});
        for (const QString& key : {SecureStorageService::kAuthToken, SecureStorageService::kRefreshToken,
                                   SecureStorageService::kAuthId})
            QCOMPARE(stored(key), std::nullopt);
    }

    void resend_data() {
        QTest::addColumn<AuthType>("type");
        QTest::addColumn<QString>("wire");
        QTest::newRow("existing") << AuthType::existUser << "existing_user";
        QTest::newRow("new") << AuthType::newUser << "new_user";
    }
    void resend() {
        QFETCH(AuthType, type);
        QFETCH(QString, wire);
        // The new number is registered first, as in the code-check tests.
        if (type == AuthType::newUser)
            await(repo->completeAuth(params(kNewPhone, 0, AuthType::newUser)));
        const QString phone = type == AuthType::newUser ? kNewPhone : kDemoPhone;
        await(repo->resendOtp(phone, type));
        const auto lines = service.requestsTo(kResend);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["method"].toString(), "POST");
        // The type goes out in its wire form, existing_user or new_user.
        QCOMPARE(bodyOf(lines[0]), (QJsonObject{{"phone_number", phone}, {"type", wire}}));
    }

    void profileUpdate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture"); // a file name made in a temporary folder
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("form");
        QTest::newRow("language alone")
            << QString() << QString() << "ps" << QStringList{"profile.pf_lang=ps"};
        // Only the text after the last backslash is sent as the file name.
        QTest::newRow("name and a Windows path") << "Zahra"
                                                 << "C:\\Users\\me\\Pictures\\me.jpg" << QString()
                                                 << QStringList{"name=Zahra", "profile.picture=<me.jpg>"};
        // The parts go in the order name, language, picture.
        QTest::newRow("all three in order")
            << "Zahra"
            << "me.png"
            << "en" << QStringList{"name=Zahra", "profile.pf_lang=en", "profile.picture=<me.png>"};
        // Nothing set still sends one PATCH, with an empty form.
        QTest::newRow("nothing set") << QString() << QString() << QString() << QStringList{};
    }
    void profileUpdate() {
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(QString, language);
        QFETCH(QStringList, form);
        signIn();
        QTemporaryDir dir;
        UpdatePofileFormData data;
        // A null string, not an empty one, marks a field as unset in these rows.
        if (!name.isNull())
            data.name = name;
        if (!language.isNull())
            data.language = language;
        if (!picture.isNull()) {
            // On this system a backslash is part of a file name, so the whole Windows path is one.
            QFile file(dir.filePath(picture));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\xFF\xD8 picture");
            file.close();
            // fileName gives the file's full path inside the temporary folder.
            data.picturePath = file.fileName();
        }
        await(repo->updateProfile(data));
        const auto lines = service.requestsTo(kDetail);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["method"].toString(), "PATCH");
        QCOMPARE(formOf(lines[0]), form);
        if (!language.isNull()) {
            const User user = await(repo->fetchCurrentUserData());
            // The user read back keeps the sent name, or the existing account's own name when none
            // was sent.
            QCOMPARE(user.fullName, name.isNull() ? "Demo Vendor" : name);
        }
    }

    void deletionAndDeviceToken() {
        signIn();
        // The device token goes out as a POST with a JSON body.
        await(notifications->sendToken("device-token-1"));
        const auto tokenLines = service.requestsTo(kToken);
        QCOMPARE(tokenLines.size(), 1);
        QCOMPARE(tokenLines[0]["method"].toString(), "POST");
        QCOMPARE(bodyOf(tokenLines[0]), (QJsonObject{{"token", "device-token-1"}}));
        // Account deletion is a GET to its own path.
        await(repo->deleteAccount());
        const auto deleteLines = service.requestsTo(kDelete);
        QCOMPARE(deleteLines.size(), 1);
        QCOMPARE(deleteLines[0]["method"].toString(), "GET");
        // The account is gone from the service: its sign-in is refused.
        QCOMPARE(failureOf(repo->completeAuth(params(kDemoPhone, kCode, AuthType::existUser))),
                 AppStrings::errorAuthCompleteProfileFailed());
        // With no account left, the number registers anew.
        await(repo->completeAuth(params(kDemoPhone, 0, AuthType::newUser)));
        await(repo->verifyOTP(ParamsVerifyOtp{kDemoPhone, kCode}));
        // The account made again under the same number is the one now signed in.
        QCOMPARE(await(repo->fetchCurrentUserData()).phoneNumber, kDemoPhone);
    }

    // Each operation's failure text for an error answer or an answer it cannot read.
    void failureTexts_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // empty: the service's default failure body
        QTest::addColumn<QString>("failure");
        const QString login = AppStrings::errorAuthLoginFailed();
        QTest::newRow("phone step 500") << "authenticate" << kLogin << 500 << QByteArray() << login;
        // A 200 whose type is not one of the two known wire forms still fails the phone step.
        QTest::newRow("phone step unknown type")
            << "authenticate" << kLogin << 200 << QByteArray(R"({"message": "x", "type": "vendor"})")
            << login;
        QTest::newRow("phone step type in capitals")
            << "authenticate" << kLogin << 200 << QByteArray(R"({"message": "x", "type": "EXISTING_USER"})")
            << login;
        QTest::newRow("phone step without message")
            << "authenticate" << kLogin << 200 << QByteArray(R"({"type": "new_user"})") << login;
        // Only the detail invalid_otp gives the invalid-code text. Any other detail, a detail that
        // is not text, or no detail at all gives the general sign-in text.
        QTest::newRow("sign-in invalid code")
            << "completeAuth" << kLogin << 400 << QByteArray(R"({"detail": "invalid_otp"})")
            << AppStrings::errorAuthInvalidOtp();
        QTest::newRow("sign-in other detail")
            << "completeAuth" << kLogin << 400 << QByteArray(R"({"detail": "user_not_found"})")
            << AppStrings::errorAuthCompleteProfileFailed();
        QTest::newRow("sign-in no detail") << "completeAuth" << kLogin << 500 << QByteArray(R"({"error": 1})")
                                           << AppStrings::errorAuthCompleteProfileFailed();
        QTest::newRow("sign-in detail not a text")
            << "completeAuth" << kLogin << 400 << QByteArray(R"({"detail": ["invalid_otp"]})")
            << AppStrings::errorAuthCompleteProfileFailed();
        // An id sent as text makes the token pair unreadable. This is no failed request, so the
        // text is the generic one.
        QTest::newRow("sign-in token pair unreadable")
            << "completeAuth" << kLogin << 200 << QByteArray(R"({"id": "3", "access": "a", "refresh": "r"})")
            << AppStrings::errorGenericPleaseTryAgain();
        QTest::newRow("code check 400")
            << "verifyOTP" << kVerify << 400 << QByteArray() << AppStrings::errorAuthVerifyOtpFailed();
        // 202 is not taken as success, even with a full token body.
        QTest::newRow("code check 202")
            << "verifyOTP" << kVerify << 202 << QByteArray(R"({"id": 5, "access": "a", "refresh": "r"})")
            << AppStrings::errorAuthVerifyOtpFailed();
        QTest::newRow("resend 400") << "resendOtp" << kResend << 400 << QByteArray()
                                    << AppStrings::errorAuthResendOtpFailed();
        QTest::newRow("user 500") << "fetchCurrentUserData" << kDetail << 500 << QByteArray()
                                  << AppStrings::errorAuthFetchUserFailed();
        // A user answer holding only an id cannot be read.
        QTest::newRow("user unreadable")
            << "fetchCurrentUserData" << kDetail << 200 << QByteArray(R"({"id": 3})")
            << AppStrings::errorAuthFetchUserFailed();
        QTest::newRow("profile 400") << "updateProfile" << kDetail << 400 << QByteArray()
                                     << AppStrings::errorAuthUpdateProfileFailed();
        QTest::newRow("delete 500") << "deleteAccount" << kDelete << 500 << QByteArray()
                                    << AppStrings::errorAuthDeleteAccountFailed();
        QTest::newRow("device token 500")
            << "sendToken" << kToken << 500 << QByteArray() << AppStrings::errorNotificationTokenSendFailed();
    }
    void failureTexts() {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        // Signs in first so the operations that need a session reach the service with one.
        signIn();
        // An empty row body becomes an empty object, which inject leaves out.
        inject(status, path, body.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(body).object());
        QCOMPARE(failureOf(run(operation, *repo, *notifications)), failure);
        QCOMPARE(service.requestsTo(path).size(), 1); // nothing retried
        QVERIFY(store->operations.isEmpty());         // and no token stored
    }

    void noAnswer() {
        // A URL where no service answers, so every request fails without a response.
        const QString stopped = testsupport::FakeServiceProcess::stoppedServiceUrl();
        QVERIFY(!stopped.isEmpty());
        // A separate session and repositories of their own, so the test's shared ones keep
        // pointing at the live service.
        RestSession dead(kit::http::ClientOptions{stopped, 5s}, SecureStorageService::instance());
        dead.installInterceptors();
        RepoAuthImp offline(dead.client(), LoggerService::instance(), SecureStorageService::instance());
        RepoNotificationImpl offlineTokens(dead.client(), LoggerService::instance());
        const QList<std::pair<QString, QString>> expected{
            {"authenticate", AppStrings::errorAuthLoginFailed()},
            {"completeAuth", AppStrings::errorAuthCompleteProfileFailed()}, // no body at all
            {"verifyOTP", AppStrings::errorAuthVerifyOtpFailed()},
            {"resendOtp", AppStrings::errorAuthResendOtpFailed()},
            {"fetchCurrentUserData", AppStrings::errorAuthFetchUserFailed()},
            {"updateProfile", AppStrings::errorAuthUpdateProfileFailed()},
            {"deleteAccount", AppStrings::errorAuthDeleteAccountFailed()},
            {"sendToken", AppStrings::errorNotificationTokenSendFailed()}};
        for (const auto& [operation, text] : expected)
            QCOMPARE(failureOf(run(operation, offline, offlineTokens)), text);
    }

    // A picture that is gone fails the update before anything is sent.
    void missingPictureSendsNothing() {
        signIn();
        UpdatePofileFormData data;
        // A path that does not exist.
        data.picturePath = "/nonexistent/me.jpg";
        QCOMPARE(failureOf(repo->updateProfile(data)), AppStrings::errorAuthUpdateProfileFailed());
        // No request reached the detail path.
        QVERIFY(service.requestsTo(kDetail).isEmpty());
    }

    void completeUseCaseRoutes_data() {
        QTest::addColumn<bool>("justOtp");
        QTest::addColumn<int>("type"); // -1 none, else the AuthType
        QTest::addColumn<QString>("call");
        // Only the code-only call with a new-user type goes to verifyOTP; every other combination,
        // including no type, goes to completeAuth.
        QTest::newRow("new account, code only")
            << true << int(AuthType::newUser) << "verifyOTP +93700000077 123456";
        QTest::newRow("new account, registration")
            << false << int(AuthType::newUser) << "completeAuth +93700000077";
        QTest::newRow("existing, code only")
            << true << int(AuthType::existUser) << "completeAuth +93700000077";
        QTest::newRow("existing") << false << int(AuthType::existUser) << "completeAuth +93700000077";
        QTest::newRow("no type, code only") << true << -1 << "completeAuth +93700000077";
    }
    void completeUseCaseRoutes() {
        QFETCH(bool, justOtp);
        QFETCH(int, type);
        QFETCH(QString, call);
        NotingRepo noting;
        // A type of -1 becomes no type at all.
        const auto p = params(kNewPhone, kCode, type < 0 ? std::nullopt : std::optional(AuthType(type)));
        await(CompleteAuthUseCase(noting).call(p, justOtp));
        QCOMPARE(noting.calls, QStringList{call});
    }

    void useCasesPassFailuresThrough() {
        NotingRepo noting;
        QCOMPARE(await(AuthUseCase(noting, LoggerService::instance()).call("+93700000001")).authType,
                 AuthType::existUser);
        QCOMPARE(noting.calls, QStringList{"authenticate +93700000001"});
        // deleteAccount's own message comes through unchanged.
        QCOMPARE(failureOf(noting.deleteAccount()), "gone");
    }

private:
    // Starts one named operation with fixed arguments, so a data row picks it by name. An unknown
    // name throws logic_error, which failureOf does not catch, so a misspelt row fails the test.
    static QCoro::Task<> run(const QString& operation, RepoAuthImp& r, RepoNotificationImpl& n) {
        if (operation == "authenticate")
            co_await r.authenticate(kDemoPhone);
        else if (operation == "completeAuth")
            co_await r.completeAuth(params(kDemoPhone, kCode, AuthType::existUser));
        else if (operation == "verifyOTP") {
            // The code check is made for the new number; the other operations use the existing
            // account.
            ParamsVerifyOtp check{kNewPhone, kCode};
            co_await r.verifyOTP(check);
        } else if (operation == "resendOtp")
            co_await r.resendOtp(kDemoPhone, AuthType::existUser);
        else if (operation == "fetchCurrentUserData")
            co_await r.fetchCurrentUserData();
        else if (operation == "updateProfile") {
            // Only the name is set, so no picture file is needed.
            UpdatePofileFormData data;
            data.name = "Zahra";
            co_await r.updateProfile(data);
        } else if (operation == "deleteAccount")
            co_await r.deleteAccount();
        else if (operation == "sendToken")
            co_await n.sendToken("device-token-1");
        else
            throw std::logic_error("unknown operation");
    }
};

// Runs the tests without a GUI application object. The moc include that follows is needed for the
// Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(TestRepoAuth)
#include "test_repo_auth.moc"
