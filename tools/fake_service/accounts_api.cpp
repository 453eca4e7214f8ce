/*
 * Fakes the account service, keeping its state as JSON in the Service's store and answering the
 * app's sign-in, registration and profile calls. Sign-in runs in steps: a PATCH to the login path
 * tells whether the phone already has an account; a POST then either signs an existing account in
 * with the one-time code or parks a new registration under its phone number. The code check turns
 * that parked data into an account with tokens. Later calls act on whichever account the Service
 * reports as signed in. Each handler reads a copy of a store entry, changes it and writes it back.
 */
#include "accounts_api.h"

#include "multipart.h"
#include "service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace fake {

namespace {

// Store keys: the accounts, registrations waiting for their code (by phone), and device tokens.
const QString kUsers = QStringLiteral("users");
const QString kPending = QStringLiteral("pending_signups");
const QString kDeviceTokens = QStringLiteral("device_tokens");
// The service's support number that every new account is given.
const QString kSupport = QStringLiteral("support_number");

const QString kLogin = QStringLiteral("/api/account/login/");
const QString kVerify = QStringLiteral("/api/account/verify-otp-signup/");
const QString kResend = QStringLiteral("/api/account/resend-otp/");

// The error shape of a field check: the field name mapped to a list of messages, with status 400.
Reply required(const QString& field) {
    return Reply::json(QJsonObject{{field, QJsonArray{QStringLiteral("This field is required.")}}}, 400);
}

// A body that is not a JSON object gives an empty object, so every field then reads as empty or
// missing.
QJsonObject bodyOf(const Call& call) {
    return QJsonDocument::fromJson(call.request.body).object();
}

// A coordinate kept as the profile keeps it: text.
QJsonValue coordinateText(const QJsonValue& value) {
    // 17 significant digits keep the double's value in the text, e.g. 30 gives "30"; a missing or
    // non-number value becomes null.
    return value.isDouble() ? QJsonValue(QString::number(value.toDouble(), 'g', 17)) : QJsonValue();
}

class AccountsApi {
public:
    explicit AccountsApi(Service& service)
        : service_(service) {}

    QJsonObject& store() { return service_.store(); }

    // Searches a copy of the users array and returns the first matching index, or -1; the index
    // holds only until the array is rewritten.
    qsizetype userIndex(const std::function<bool(const QJsonObject&)>& matches) {
        const QJsonArray users = store().value(kUsers).toArray();
        for (qsizetype i = 0; i < users.size(); ++i) {
            if (matches(users[i].toObject()))
                return i;
        }
        return -1;
    }
    qsizetype userWithPhone(const QString& phone) {
        return userIndex([&](const QJsonObject& u) {
            return u.value(QStringLiteral("phone_number")).toString() == phone;
        });
    }
    // The account whose id equals the Service's signed-in user id, or -1.
    qsizetype signedInUser() {
        const qint64 id = service_.signedInUserId();
        return userIndex(
            [&](const QJsonObject& u) { return u.value(QStringLiteral("id")).toInteger(-1) == id; });
    }
    // The code as the app sends it: a JSON integer (or its text).
    bool codeMatches(const QJsonValue& otp) {
        // A numeric code is compared as its integer text, so 123456 and "123456" both match a
        // service code of "123456"; with no service code nothing matches.
        const QString given = otp.isDouble() ? QString::number(otp.toInteger()) : otp.toString();
        return !service_.otpCode().isEmpty() && given == service_.otpCode();
    }

    // PATCH login: the phone step, a form with "phone_number" and "role".
    Reply phoneStep(const Call& call) {
        QString phone;
        QString role;
        // A body that is not a multipart form yields no parts, so the phone stays empty and is
        // reported as required.
        for (const auto& part : parseMultipart(call.request.header("Content-Type"), call.request.body)
                                    .value_or(QList<FormPart>())) {
            if (part.name == QLatin1String("phone_number"))
                phone = QString::fromUtf8(part.data);
            else if (part.name == QLatin1String("role"))
                role = QString::fromUtf8(part.data);
        }
        if (phone.isEmpty())
            return required(QStringLiteral("phone_number"));
        // Role arrives as form text and must be exactly "1"; an absent role is refused too.
        if (role != QLatin1String("1"))
            return Reply::detail(QStringLiteral("This app is for vendors."), 400);
        // The reply's type tells the app which POST branch to take next.
        const bool existing = userWithPhone(phone) >= 0;
        return Reply::json(
            QJsonObject{{QStringLiteral("message"), QStringLiteral("A code was sent to your phone.")},
                        {QStringLiteral("type"),
                         existing ? QStringLiteral("existing_user") : QStringLiteral("new_user")}});
    }

    // POST login: an existing account signs in with its code; a new one is registered and waits
    // for the code check.
    Reply complete(const Call& call) {
        const QJsonObject body = bodyOf(call);
        const QString phone = body.value(QStringLiteral("phone_number")).toString();
        const QString type = body.value(QStringLiteral("type")).toString();
        if (phone.isEmpty())
            return required(QStringLiteral("phone_number"));
        // Here role is JSON and must be the number 1; a missing role reads as 0, and a role sent
        // as text is refused.
        if (body.value(QStringLiteral("role")).toInteger(0) != 1)
            return Reply::detail(QStringLiteral("This app is for vendors."), 400);
        if (type == QLatin1String("existing_user")) {
            const qsizetype i = userWithPhone(phone);
            // An existing sign-in fails with 404 for an unknown phone before the code is looked
            // at, and with 400 for a wrong code.
            if (i < 0)
                return Reply::detail(QStringLiteral("user_not_found"), 404);
            if (!codeMatches(body.value(QStringLiteral("otp"))))
                return Reply::detail(QStringLiteral("invalid_otp"), 400);
            const qint64 id =
                store().value(kUsers).toArray()[i].toObject().value(QStringLiteral("id")).toInteger();
            return Reply::json(service_.issueTokensFor(id));
        }
        if (type != QLatin1String("new_user"))
            return Reply::json(
                QJsonObject{{QStringLiteral("type"), QJsonArray{QStringLiteral("Not a valid choice.")}}},
                400);
        // A registration is refused once the phone has an account, but may be repeated while it
        // waits for its code.
        if (userWithPhone(phone) >= 0)
            return Reply::detail(QStringLiteral("user_exists"), 400);
        const QJsonObject data = body.value(QStringLiteral("user_data")).toObject();
        // A name of only spaces counts as missing; the error nests under user_data.
        if (data.value(QStringLiteral("name")).toString().trimmed().isEmpty())
            return Reply::json(
                QJsonObject{{QStringLiteral("user_data"),
                             QJsonObject{{QStringLiteral("name"),
                                          QJsonArray{QStringLiteral("This field is required.")}}}}},
                400);
        QJsonObject pending = store().value(kPending).toObject();
        // Registering the same phone again replaces the waiting data; the copy has to be written
        // back, since value returns a copy.
        pending.insert(phone, data);
        store().insert(kPending, pending);
        return Reply::json(
            QJsonObject{{QStringLiteral("message"), QStringLiteral("A code was sent to your phone.")}}, 201);
    }

    // POST verify-otp-signup: the waiting registration becomes an account that is signed in.
    Reply verify(const Call& call) {
        const QJsonObject body = bodyOf(call);
        const QString phone = body.value(QStringLiteral("phone_number")).toString();
        QJsonObject pending = store().value(kPending).toObject();
        // An unknown phone and a wrong code give the same invalid_otp reply.
        if (!pending.contains(phone) || !codeMatches(body.value(QStringLiteral("otp"))))
            return Reply::detail(QStringLiteral("invalid_otp"), 400);
        const QJsonObject data = pending.take(phone).toObject();
        // The waiting entry is dropped before the account is built, so the same registration
        // cannot be verified twice.
        store().insert(kPending, pending);
        QJsonArray users = store().value(kUsers).toArray();
        // The new id is one more than the largest existing id: ids 1, 4 and 2 give 5, and no users
        // give 1.
        qint64 id = 0;
        for (const auto& u : users)
            id = std::max(id, u.toObject().value(QStringLiteral("id")).toInteger());
        ++id;
        users.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), data.value(QStringLiteral("name"))},
            {QStringLiteral("email"), QJsonValue()},
            {QStringLiteral("phone_number"), phone},
            {QStringLiteral("whatsapp_support"), store().value(kSupport)},
            {QStringLiteral("created_date"), QStringLiteral("2026-01-01T08:00:00Z")},
            {QStringLiteral("profile"),
             QJsonObject{
                 {QStringLiteral("picture"), QJsonValue()},
                 {QStringLiteral("city"), data.value(QStringLiteral("city"))},
                 {QStringLiteral("country"), data.value(QStringLiteral("country"))},
                 {QStringLiteral("address"), data.value(QStringLiteral("address"))},
                 {QStringLiteral("latitude"), coordinateText(data.value(QStringLiteral("latitude")))},
                 {QStringLiteral("longitude"), coordinateText(data.value(QStringLiteral("longitude")))},
                 {QStringLiteral("pf_lang"), data.value(QStringLiteral("pf_lang"))}}}});
        store().insert(kUsers, users);
        // 201 with fresh tokens, so the new account is signed in at once.
        return Reply::json(service_.issueTokensFor(id), 201);
    }

    Reply resend(const Call& call) {
        const QJsonObject body = bodyOf(call);
        const QString phone = body.value(QStringLiteral("phone_number")).toString();
        const QString type = body.value(QStringLiteral("type")).toString();
        if (phone.isEmpty())
            return required(QStringLiteral("phone_number"));
        // An existing_user resend needs an account with that phone, and a new_user resend needs a
        // waiting registration; any other type is refused.
        const bool known =
            type == QLatin1String("existing_user")
                ? userWithPhone(phone) >= 0
                : type == QLatin1String("new_user") && store().value(kPending).toObject().contains(phone);
        if (!known)
            return Reply::detail(QStringLiteral("No code is waiting for this number."), 400);
        return Reply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("A new code was sent.")}});
    }

    Reply userDetail() {
        const qsizetype i = signedInUser();
        if (i < 0)
            return Reply::detail(QStringLiteral("Not found."), 404);
        return Reply::json(store().value(kUsers).toArray()[i]);
    }

    // A form with any of "name", "profile.pf_lang" and the file "profile.picture".
    Reply updateUser(const Call& call) {
        const qsizetype i = signedInUser();
        if (i < 0)
            return Reply::detail(QStringLiteral("Not found."), 404);
        const auto parts = parseMultipart(call.request.header("Content-Type"), call.request.body);
        // Unlike the phone step, a body that does not parse as multipart is refused here with 415.
        if (!parts)
            return Reply::detail(QStringLiteral("Multipart form expected."), 415);
        QJsonArray users = store().value(kUsers).toArray();
        QJsonObject user = users[i].toObject();
        QJsonObject profile = user.value(QStringLiteral("profile")).toObject();
        for (const auto& part : *parts) {
            // Parts are matched by name and by whether they carry a file name, so a file sent as
            // "name" is ignored, as are unknown parts.
            if (part.name == QLatin1String("name") && !part.fileName) {
                const QString name = QString::fromUtf8(part.data).trimmed();
                // A blank name fails the whole update; nothing from earlier parts is kept, since
                // the store is only written at the end.
                if (name.isEmpty())
                    return Reply::json(
                        QJsonObject{{QStringLiteral("name"),
                                     QJsonArray{QStringLiteral("This field may not be blank.")}}},
                        400);
                user.insert(QStringLiteral("name"), name);
            } else if (part.name == QLatin1String("profile.pf_lang") && !part.fileName) {
                profile.insert(QStringLiteral("pf_lang"), QString::fromUtf8(part.data));
            } else if (part.name == QLatin1String("profile.picture") && part.fileName) {
                // Only a URL is kept, built from the base URL and the percent-encoded file name:
                // "my pic.png" ends in /media/profile/my%20pic.png; the file's bytes are not
                // stored.
                profile.insert(QStringLiteral("picture"),
                               service_.baseUrl() + QStringLiteral("/media/profile/") +
                                   QString::fromLatin1(QUrl::toPercentEncoding(*part.fileName)));
            }
        }
        user.insert(QStringLiteral("profile"), profile);
        // Writes the edited copies back in turn: the profile into the user, the user into the
        // array, the array into the store.
        users[i] = user;
        store().insert(kUsers, users);
        return Reply::json(user);
    }

    // The account, its vendor and its device tokens go; its tokens stop working.
    Reply deleteAccount() {
        const qsizetype i = signedInUser();
        if (i < 0)
            return Reply::detail(QStringLiteral("Not found."), 404);
        const qint64 id = service_.signedInUserId();
        QJsonArray users = store().value(kUsers).toArray();
        users.removeAt(i);
        store().insert(kUsers, users);
        // The vendor goes with the account only when this user owns it; a missing owner key reads
        // as -2.
        if (store().value(QStringLiteral("vendor_owner_id")).toInteger(-2) == id) {
            store().remove(QStringLiteral("vendor"));
            store().remove(QStringLiteral("vendor_owner_id"));
        }
        QJsonObject tokens = store().value(kDeviceTokens).toObject();
        // Device tokens are keyed by the user id as decimal text, the same key upsertDeviceToken
        // uses.
        tokens.remove(QString::number(id));
        store().insert(kDeviceTokens, tokens);
        // The session ends only after the account is gone from the store.
        service_.endSession();
        return Reply::detail(QStringLiteral("The account was deleted."), 200);
    }

    // One device token per account, replaced by the next one.
    Reply upsertDeviceToken(const Call& call) {
        const QJsonValue token = bodyOf(call).value(QStringLiteral("token"));
        // Only a non-empty string counts; a number or a missing token is reported as a required
        // field.
        if (!token.isString() || token.toString().isEmpty())
            return required(QStringLiteral("token"));
        QJsonObject tokens = store().value(kDeviceTokens).toObject();
        // insert replaces any earlier token for this user, so each account keeps at most one.
        tokens.insert(QString::number(service_.signedInUserId()), token);
        store().insert(kDeviceTokens, tokens);
        return Reply::json(QJsonObject{{QStringLiteral("token"), token}});
    }

private:
    Service& service_;
};

} // namespace

void addAccountRoutes(Service& service) {
    // Every route's lambda holds a share of the api, keeping it alive as long as the router keeps
    // the routes.
    auto api = std::make_shared<AccountsApi>(service);
    // The three sign-in paths are marked public with the service, as they are called before any
    // sign-in.
    for (const QString& path : {kLogin, kVerify, kResend})
        service.addPublicPath(path);
    Router& router = service.router();
    router.add("PATCH", kLogin, [api](const Call& c) { return api->phoneStep(c); });
    router.add("POST", kLogin, [api](const Call& c) { return api->complete(c); });
    router.add("POST", kVerify, [api](const Call& c) { return api->verify(c); });
    router.add("POST", kResend, [api](const Call& c) { return api->resend(c); });
    // The segment 3 is fixed: the same path for every account.
    const QString detail = QStringLiteral("/api/account/user-detail/3/");
    router.add("GET", detail, [api](const Call&) { return api->userDetail(); });
    router.add("PATCH", detail, [api](const Call& c) { return api->updateUser(c); });
    // Deletion is reached by a GET.
    router.add("GET", QStringLiteral("/api/account/delete-account/"),
               [api](const Call&) { return api->deleteAccount(); });
    router.add("POST", QStringLiteral("/api/account/upsert-device-token/"),
               [api](const Call& c) { return api->upsertDeviceToken(c); });
}

} // namespace fake
