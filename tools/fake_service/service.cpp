/*
 * Answers HTTP requests from an in-memory JSON store that start() seeds from a fixture, plus
 * control calls that change how requests are answered. Each request enters through handle(). Paths
 * under /__control/ go straight to their handler and are not logged. Every other request is
 * logged, may take one use of a "fail" rule or the periodic failure, and may be held by a "delay"
 * rule until its timer fires or a "release" call comes. answer() then returns the injected reply
 * if there is one, checks the bearer token on non-public /api/ paths, and otherwise hands the
 * request to the router. Tokens are random, are replaced as a pair on each issue, and live only in
 * the service's fields.
 */
#include "service.h"

#include "accounts_api.h"
#include "carriers_api.h"
#include "demo_clock.h"
#include "geocoding_api.h"
#include "lottery_api.h"
#include "menu_api.h"
#include "multipart.h"
#include "orders_api.h"
#include "vendors_api.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace fake {

namespace {

// Every path starting with this goes to control(), and the rest of the path names the handler, so
// "/__control/reset" runs "reset".
const QString kControlPrefix = QStringLiteral("/__control/");

// The status line comes first, then Content-Type and Content-Length taken from the reply, then the
// reply's extra headers in their order, then the body.
void writeReply(QHttpServerResponder& responder, const Reply& reply) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto& [name, value] : reply.headers)
        responder.writeHeader(name, value);
    responder.writeBody(reply.body);
}

// Draws 24 random bytes from the system generator and writes them as 48 hex digits after the
// prefix, so "acc-" gives a 52-character token.
QString randomToken(const char* prefix) {
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(prefix) + QString::fromLatin1(bytes.toHex());
}

// True when decoding and re-encoding gives back the same bytes. Invalid sequences are replaced
// during decoding, so such a body compares unequal and is logged as base64.
bool isUtf8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// An empty rule path matches every request path. Otherwise the decoded path must be equal,
// trailing slash included.
bool pathMatches(const QString& rulePath, const QString& path) {
    return rulePath.isEmpty() || rulePath == path;
}

// Takes one use of the first rule for this path; rules used up are dropped.
template <typename Rule> std::optional<Rule> takeRule(QList<Rule>& rules, const QString& path) {
    // Rules are tried in the order they were added, so of two rules for the same path the older
    // one is used up first.
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (!pathMatches(rules[i].path, path))
            continue;
        // The copy is taken before the count drops, so the caller still gets the rule when this
        // was its last use.
        Rule rule = rules[i];
        // A rule with a count of 1 is removed after this one use.
        if (--rules[i].remaining <= 0)
            rules.removeAt(i);
        return rule;
    }
    return std::nullopt;
}

} // namespace

// On failure *error is set and the service does not listen. This happens when the fixture cannot
// be read or is not a JSON object, when the log cannot be opened, or when the port cannot be
// bound. error is dereferenced on these paths.
bool Service::start(quint16 port, const QString& logPath, const QString& fixturePath, QString* error) {
    // Without a fixture the store starts empty, and otpCode_ keeps whatever setOtpCode gave it.
    if (!fixturePath.isEmpty()) {
        QFile f(fixturePath);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("fixture not readable: ") + fixturePath;
            return false;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        if (!doc.isObject()) {
            *error = QStringLiteral("fixture is not a JSON object: ") + fixturePath;
            return false;
        }
        // Demo data written for a moment of its own comes laid around the moment the service starts.
        fixture_ = laidAroundNow(doc.object(), demoNow_.isValid() ? demoNow_ : QDateTime::currentDateTime());
        // store_ is the working copy that handlers change. fixture_ stays untouched so "reset" can
        // copy it back.
        store_ = fixture_;
        // A code set before start takes precedence over the fixture's "otp_code".
        if (otpCode_.isEmpty())
            otpCode_ = fixture_.value(QStringLiteral("otp_code")).toString();
    }
    if (!logPath.isEmpty()) {
        // Opened in append mode, so several runs share one log file.
        log_ = std::make_unique<QFile>(logPath);
        if (!log_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            *error = QStringLiteral("log not writable: ") + logPath;
            return false;
        }
        // The log holds the headers, tokens included: for its owner's eyes only.
        log_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Controls and routes are registered before listening, so no request arrives before its
    // handler exists.
    addBuiltInControls();
    addRoutes();
    // QHttpServer itself gets no routes. Every request falls through to this missing handler,
    // which lets control paths, injected failures and delays run before the router.
    http_.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request, std::move(responder));
    });
    // Bound to loopback only. listen returns the bound port, or 0 on failure.
    restPort_ = http_.listen(QHostAddress::LocalHost, port);
    if (restPort_ == 0) {
        *error = QStringLiteral("could not listen on port %1").arg(port);
        return false;
    }
    return true;
}

// Flushed after each line, so a test reading the log sees a request as soon as it is logged.
void Service::log(const QJsonObject& line) {
    if (!log_)
        return;
    log_->write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    log_->flush();
}

void Service::addControlHandler(const QString& name, ControlHandler handler) {
    // insert replaces any handler already under that name, so the later registration wins.
    controlHandlers_.insert(name, std::move(handler));
}

// Runs the same handlers as /__control/, but with no POST check, no JSON parsing and no log line.
QJsonObject Service::callControl(const QString& name, const QJsonObject& body) {
    const auto handler = controlHandlers_.constFind(name);
    return handler == controlHandlers_.cend() ? QJsonObject() : (*handler)(body);
}

// Header names are lowercased so a test can look them up whatever the client's spelling. When a
// name repeats, the later value replaces the earlier one in the object.
void Service::logRequest(const Incoming& request) {
    if (!log_)
        return;
    QJsonObject headers;
    for (const auto& [name, value] : request.headers)
        headers.insert(QString::fromUtf8(name).toLower(), QString::fromUtf8(value));
    QJsonObject line{{QStringLiteral("method"), QString::fromLatin1(request.method)},
                     {QStringLiteral("path"), request.path},
                     {QStringLiteral("raw_path"), request.rawPath},
                     {QStringLiteral("query"), request.query.toString(QUrl::FullyEncoded)},
                     {QStringLiteral("headers"), headers}};
    // There are three body shapes. A multipart form is logged part by part, a valid UTF-8 body as
    // text, and anything else as base64, so each log line stays valid JSON.
    if (const auto parts = parseMultipart(request.header("Content-Type"), request.body)) {
        // A form is logged part by part; a file by its size and digest.
        QJsonArray form;
        for (const auto& part : *parts) {
            QJsonObject entry{{QStringLiteral("name"), part.name}};
            if (part.fileName) {
                entry.insert(QStringLiteral("filename"), *part.fileName);
                entry.insert(QStringLiteral("content_type"), QString::fromLatin1(part.contentType));
                // File contents never reach the log. The size plus the SHA-256 let a test check
                // that an upload arrived whole.
                entry.insert(QStringLiteral("size"), part.data.size());
                entry.insert(QStringLiteral("sha256"),
                             QString::fromLatin1(
                                 QCryptographicHash::hash(part.data, QCryptographicHash::Sha256).toHex()));
            } else {
                entry.insert(QStringLiteral("value"), QString::fromUtf8(part.data));
            }
            form.append(entry);
        }
        line.insert(QStringLiteral("form"), form);
    } else if (isUtf8(request.body)) {
        line.insert(QStringLiteral("body"), QString::fromUtf8(request.body));
    } else {
        line.insert(QStringLiteral("body_base64"), QString::fromLatin1(request.body.toBase64()));
    }
    log(line);
}

void Service::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    Incoming incoming = Incoming::from(request);
    // Control calls are answered at once. failEvery does not count them, and no rule delays or
    // fails them.
    if (incoming.path.startsWith(kControlPrefix)) {
        writeReply(responder, control(incoming));
        return;
    }
    // Logged before any rule applies, so a request that gets an injected failure or is held by a
    // delay still shows in the log.
    logRequest(incoming);
    auto injected = takeRule(injected_, incoming.path);
    // The periodic failure counts only requests that no "fail" rule took. With failEvery_ 3, the
    // third, sixth and ninth such requests get a 500.
    if (!injected && failEvery_ > 0 && ++sinceFailure_ >= failEvery_) {
        sinceFailure_ = 0;
        ++periodicFailures_;
        injected = Injected{1, QString(), 500,
                            QJsonObject{{QStringLiteral("detail"), QStringLiteral("Injected failure.")}},
                            std::nullopt};
    }
    // The delay is taken independently of the injected rule, so an injected answer can also be
    // delayed.
    const auto delay = takeRule(delays_, incoming.path);
    if (!delay) {
        Reply reply = answer(incoming, std::move(injected));
        // The cookie and the stall rules apply only to answers sent now. A held answer is later
        // written by writeReply alone.
        addCookie(reply);
        if (!stallReply(incoming, responder, reply))
            writeReply(responder, reply);
        return;
    }
    // A slow service: the request is handled once the delay is over, answered only when the
    // caller is still there.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    // The QPointer becomes null if the socket is destroyed, so a caller that went away during the
    // delay gets nothing written.
    QPointer<QTcpSocket> socket = held->socket();
    auto pending = std::make_shared<HeldAnswer>();
    pending->path = incoming.path;
    // The Incoming is moved into the lambda so it outlives handle. answer runs only at send time,
    // so the bearer check and the routing see the store and tokens as they are then, not as they
    // were on arrival.
    pending->send = [this, held, socket, incoming = std::move(incoming), injected]() mutable {
        const Reply reply = answer(incoming, std::move(injected));
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            writeReply(*held, reply);
    };
    // held_ keeps every waiting answer so "release" can find it by path.
    held_.append(pending);
    // The timer takes this as its context, so it does not call the lambda once the service is
    // destroyed.
    QTimer::singleShot(delay->ms, this, [this, pending] { sendHeld(pending); });
}

void Service::sendHeld(const std::shared_ptr<HeldAnswer>& pending) {
    // Once only: a release may have sent it before its time was up.
    if (held_.removeOne(pending))
        pending->send();
}

Reply Service::answer(const Incoming& request, std::optional<Injected> injected) {
    // An injected rule comes before everything else, including the bearer check, so a test can
    // fail a request that carries no token.
    if (injected) {
        Reply reply = Reply::json(injected->body, injected->status);
        // raw replaces the serialized JSON body but keeps the injected status and the JSON content
        // type.
        if (injected->raw)
            reply.body = *injected->raw;
        return reply;
    }
    // Only paths under /api/ need a token. Paths such as /accounts/refresh-token/ and the
    // registered public paths are routed without one.
    if (request.path.startsWith(QLatin1String("/api/")) && !publicPaths_.contains(request.path)) {
        if (auto refused = checkBearer(request))
            return *refused;
    }
    return router_.dispatch(request);
}

// A missing "Bearer " prefix gives the plain 401. A token that does not match gives the 401 with
// code token_not_valid. An empty accessToken_ (never issued, expired or session ended) refuses
// every token.
std::optional<Reply> Service::checkBearer(const Incoming& request) const {
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer "))
        return Reply::detail(QStringLiteral("Authentication credentials were not provided."), 401);
    // mid(7) skips the seven characters of "Bearer ".
    const QString token = QString::fromUtf8(authorization.mid(7));
    if (accessToken_.isEmpty() || token != accessToken_) {
        return Reply::json(QJsonObject{{QStringLiteral("detail"), QStringLiteral("Given token not valid.")},
                                       {QStringLiteral("code"), QStringLiteral("token_not_valid")}},
                           401);
    }
    return std::nullopt;
}

// The name is checked before the method, so an unknown name gets a 404 even for GET. An empty or
// whitespace-only body counts as {}.
Reply Service::control(const Incoming& request) {
    const QString name = request.path.mid(kControlPrefix.size());
    const auto handler = controlHandlers_.constFind(name);
    if (handler == controlHandlers_.cend())
        return Reply::detail(QStringLiteral("No such control call."), 404);
    if (request.method != "POST")
        return Reply::detail(QStringLiteral("Method not allowed."), 405);
    QJsonObject body;
    if (!request.body.trimmed().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(request.body);
        if (!doc.isObject())
            return Reply::detail(QStringLiteral("The body must be a JSON object."), 400);
        body = doc.object();
    }
    return Reply::json((*handler)(body));
}

// Reads the first user on every call, so it follows changes to the store. Returns 0 when there are
// no users.
qint64 Service::accountId() const {
    const QJsonArray users = store_.value(QStringLiteral("users")).toArray();
    return users.isEmpty() ? 0 : users.first().toObject().value(QStringLiteral("id")).toInteger();
}

QJsonObject Service::issueTokens() {
    const QJsonArray users = store_.value(QStringLiteral("users")).toArray();
    // Applies the same first-user rule as accountId.
    return issueTokensFor(users.isEmpty() ? 0
                                          : users.first().toObject().value(QStringLiteral("id")).toInteger());
}

// Both tokens are replaced together, so any earlier access or refresh token stops matching at
// once.
QJsonObject Service::issueTokensFor(qint64 userId) {
    accessToken_ = randomToken("acc-");
    refreshToken_ = randomToken("ref-");
    userId_ = userId;
    return QJsonObject{{QStringLiteral("id"), userId},
                       {QStringLiteral("access"), accessToken_},
                       {QStringLiteral("refresh"), refreshToken_}};
}

void Service::endSession() {
    accessToken_.clear();
    refreshToken_.clear();
    // With userId_ at -1, orders() refuses every store whose vendor_owner_id is some other value.
    userId_ = -1;
}

void Service::addBuiltInControls() {
    // ok is captured by value into each lambda that answers with it.
    const auto ok = QJsonObject{{QStringLiteral("ok"), true}};
    // A new token pair for the demo account; the previous pair stops working.
    addControlHandler(QStringLiteral("issue-tokens"), [this](const QJsonObject&) { return issueTokens(); });
    // The access token stops working; the refresh token still renews it.
    addControlHandler(QStringLiteral("expire-token"), [this, ok](const QJsonObject&) {
        accessToken_.clear();
        return ok;
    });
    // The whole session ends: the access token stops working and the refresh token is refused.
    addControlHandler(QStringLiteral("expire-session"), [this, ok](const QJsonObject&) {
        endSession();
        return ok;
    });
    // {"status": 503, "count": 1, "path": "/x/", "body": {...} or [...], "raw": "text"}: the next count
    // requests (to path, when given) are answered with status and body (raw: those bytes), before any
    // other check.
    addControlHandler(QStringLiteral("fail"), [this, ok](const QJsonObject& body) {
        Injected rule;
        // count defaults to 1. A count of 0 or below adds no rule but still answers ok.
        rule.remaining = body.value(QStringLiteral("count")).toInt(1);
        rule.path = body.value(QStringLiteral("path")).toString();
        rule.status = body.value(QStringLiteral("status")).toInt(500);
        rule.body = body.contains(QStringLiteral("body"))
                        ? body.value(QStringLiteral("body"))
                        : QJsonObject{{QStringLiteral("detail"), QStringLiteral("Injected failure.")}};
        // "raw": the body's bytes as given (an empty body, a bare text or number).
        if (body.contains(QStringLiteral("raw")))
            rule.raw = body.value(QStringLiteral("raw")).toString().toUtf8();
        if (rule.remaining > 0)
            injected_.append(rule);
        return ok;
    });
    // {"ms": 2000, "count": 1, "path": "/x/"}: the next count requests (to path, when given) are
    // handled and answered only after ms milliseconds.
    addControlHandler(QStringLiteral("delay"), [this, ok](const QJsonObject& body) {
        Delay rule;
        rule.remaining = body.value(QStringLiteral("count")).toInt(1);
        rule.path = body.value(QStringLiteral("path")).toString();
        // A rule needs both a positive count and a positive ms. {"ms": 0} is answered ok but adds
        // nothing.
        rule.ms = body.value(QStringLiteral("ms")).toInt(0);
        if (rule.remaining > 0 && rule.ms > 0)
            delays_.append(rule);
        return ok;
    });
    // {"path": "/x/"}: the held requests (to path, when given) are handled and answered now; a
    // test holds an answer for long and releases it once it has seen the waiting state.
    addControlHandler(QStringLiteral("release"), [this, ok](const QJsonObject& body) {
        const QString path = body.value(QStringLiteral("path")).toString();
        // The loop walks a copy because sendHeld removes entries from held_ while it runs.
        const QList<std::shared_ptr<HeldAnswer>> held = held_;
        int released = 0;
        for (const auto& pending : held) {
            if (!pathMatches(path, pending->path))
                continue;
            // Released answers run answer() now, in the order they were held.
            sendHeld(pending);
            ++released;
        }
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("released"), released}};
    });
    // Registered among the built-ins, so a later addControlHandler under the same name replaces
    // the earlier handler.
    addEdgeControls();
    // What the store holds under a key, for a test that checks what the app shows against it.
    addControlHandler(QStringLiteral("store"), [this](const QJsonObject& body) {
        return QJsonObject{
            {QStringLiteral("value"), store_.value(body.value(QStringLiteral("key")).toString())}};
    });
    // held_ is not cleared, so answers already waiting are still sent when their time is up,
    // against the restored store. The page size is left as it was.
    addControlHandler(QStringLiteral("reset"), [this, ok](const QJsonObject&) {
        store_ = fixture_;
        endSession();
        injected_.clear();
        delays_.clear();
        // Also zeroes the counter, but periodicFailures_ keeps its running total.
        failEvery(0);
        resetEdges();
        // Emitted after everything else is restored, so listeners see the fixture state.
        emit resetDone();
        return ok;
    });
}

void Service::addRoutes() {
    addOrderRoutes(*this);
    // Not under /api/, so answer() never asks for a bearer token here.
    router_.add("POST", QStringLiteral("/accounts/refresh-token/"),
                [this](const Call& c) { return refreshToken(c); });
    router_.add("GET", QStringLiteral("/api/vendor/vendor-orders/"), [this](const Call& c) {
        Reply reply = orders(c);
        // Emitted after every order-list answer, the 403 and 404 ones included.
        emit orderListAnswered();
        return reply;
    });
    router_.add("GET", QStringLiteral("/api/vendor/vendor-orders/<id>/"),
                [this](const Call& c) { return order(c); });
    addCarrierRoutes(*this);
    addGeocodingRoutes(*this);
    addMenuRoutes(*this);
    addLotteryRoutes(*this);
    addPayoutRoutes(*this);
    addAccountRoutes(*this);
    addVendorRoutes(*this);
}

void Service::failEvery(int every) {
    // A negative value is clamped to 0, which turns periodic failures off. The counter restarts,
    // so the next failure comes after a full period.
    failEvery_ = std::max(0, every);
    sinceFailure_ = 0;
}

QString Service::baseUrl() const {
    // Uses the loopback address that listen binds, with the port actually bound.
    return QStringLiteral("http://127.0.0.1:%1").arg(restPort_);
}

// Rotating refresh: every renewal gives a new pair, and the refresh token used is spent.
Reply Service::refreshToken(const Call& call) {
    // A body that is not a JSON object parses to an empty object and so gets the 400 "required"
    // answer.
    const QJsonObject body = QJsonDocument::fromJson(call.request.body).object();
    const QJsonValue given = body.value(QStringLiteral("refresh"));
    if (!given.isString() || given.toString().isEmpty()) {
        return Reply::json(
            QJsonObject{{QStringLiteral("refresh"), QJsonArray{QStringLiteral("This field is required.")}}},
            400);
    }
    // Only the one current refresh token matches. After a renewal or endSession, any older one
    // gets a 401.
    if (refreshToken_.isEmpty() || given.toString() != refreshToken_) {
        return Reply::json(
            QJsonObject{{QStringLiteral("detail"), QStringLiteral("Token is invalid or expired.")},
                        {QStringLiteral("code"), QStringLiteral("token_not_valid")}},
            401);
    }
    // issueTokens gives the new pair to the store's first user, not to userId_. "id" is removed so
    // the answer holds only access and refresh.
    QJsonObject pair = issueTokens();
    pair.remove(QStringLiteral("id"));
    return Reply::json(pair);
}

// One page of the orders with the given status, newest first; "next" is a full address.
Reply Service::orders(const Call& call) {
    // An account that owns no restaurant is not a vendor: its order list is refused, and the app
    // sends it to the registration.
    const QJsonValue owner = store_.value(QStringLiteral("vendor_owner_id"));
    // With no vendor_owner_id in the store, every caller may list orders. When it is present it
    // must equal the signed-in user, and a value that is not an integer reads as -2.
    if (!owner.isUndefined() && owner.toInteger(-2) != userId_)
        return Reply::detail(QStringLiteral("You do not have permission to perform this action."), 403);
    const QString status = call.request.query.queryItemValue(QStringLiteral("status"));
    bool pageValid = true;
    const QString pageText = call.request.query.queryItemValue(QStringLiteral("page"));
    // A missing page means 1. "abc", "0" or "-1" gets a 404.
    const int page = pageText.isEmpty() ? 1 : pageText.toInt(&pageValid);
    if (!pageValid || page < 1)
        return Reply::detail(QStringLiteral("Invalid page."), 404);
    // "start" and "end" bound the creation time, both included; without an offset a time is local.
    const QString startText = call.request.query.queryItemValue(QStringLiteral("start"), QUrl::FullyDecoded);
    const QString endText = call.request.query.queryItemValue(QStringLiteral("end"), QUrl::FullyDecoded);
    const QDateTime start = QDateTime::fromString(startText, Qt::ISODateWithMs);
    const QDateTime end = QDateTime::fromString(endText, Qt::ISODateWithMs);
    // A bad date fails only when the parameter was given. An absent or empty parameter leaves that
    // bound open.
    if ((!startText.isEmpty() && !start.isValid()) || (!endText.isEmpty() && !end.isValid()))
        return Reply::detail(QStringLiteral("Invalid date."), 400);
    QJsonArray matching;
    // There is no sorting here, so results keep the store's order.
    for (const auto& value : store_.value(QStringLiteral("orders")).toArray()) {
        const QJsonObject order = value.toObject();
        if (!status.isEmpty() && order.value(QStringLiteral("status")).toString() != status)
            continue;
        const QDateTime created =
            QDateTime::fromString(order.value(QStringLiteral("created_at")).toString(), Qt::ISODateWithMs);
        // An order with an unreadable created_at is skipped whenever either bound is set, and kept
        // when neither is.
        if ((start.isValid() && (!created.isValid() || created < start)) ||
            (end.isValid() && (!created.isValid() || created > end)))
            continue;
        matching.append(value);
    }
    // With pageSize_ 10, page 3 starts at index 20. With 25 matches that page returns items 20 to
    // 24, "next" is null and "previous" points at page 2.
    const qsizetype first = qsizetype(page - 1) * pageSize_;
    // Page 1 is never a 404, so no matches gives count 0 and an empty list. With exactly 10
    // matches and page size 10, page 2 gets a 404.
    if (first > 0 && first >= matching.size())
        return Reply::detail(QStringLiteral("Invalid page."), 404);
    QJsonArray results;
    for (qsizetype i = first; i < std::min(first + pageSize_, matching.size()); ++i)
        results.append(matching[i]);
    // Rebuilds the query from the recognised parameters only, so any other parameters the client
    // sent are not carried into next or previous. Page 1 leaves "page" out.
    auto pageUrl = [&](int number) -> QJsonValue {
        QUrlQuery query;
        if (!status.isEmpty())
            query.addQueryItem(QStringLiteral("status"), status);
        if (!startText.isEmpty())
            query.addQueryItem(QStringLiteral("start"), startText);
        if (!endText.isEmpty())
            query.addQueryItem(QStringLiteral("end"), endText);
        if (number > 1)
            query.addQueryItem(QStringLiteral("page"), QString::number(number));
        const QString text = query.toString(QUrl::FullyEncoded);
        // Joins the base URL and the decoded request path, so the link points back at this
        // listener.
        return baseUrl() + call.request.path + (text.isEmpty() ? QString() : QStringLiteral("?") + text);
    };
    return Reply::json(QJsonObject{
        {QStringLiteral("count"), matching.size()},
        {QStringLiteral("next"), first + pageSize_ < matching.size() ? pageUrl(page + 1) : QJsonValue::Null},
        {QStringLiteral("previous"), page > 1 ? pageUrl(page - 1) : QJsonValue::Null},
        {QStringLiteral("results"), results}});
}

Reply Service::order(const Call& call) {
    for (const auto& value : store_.value(QStringLiteral("orders")).toArray()) {
        // Compares the id as decimal text with the path segment, so "007" does not match order 7.
        if (QString::number(value.toObject().value(QStringLiteral("id")).toInteger()) == call.args.first())
            return Reply::json(value);
    }
    return Reply::detail(QStringLiteral("Not found."), 404);
}

} // namespace fake
