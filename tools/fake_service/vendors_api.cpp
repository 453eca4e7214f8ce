/*
 * Serves the vendor endpoints from the service's shared store, which holds a single vendor record
 * under one key, along with its owner's account id and a sales report. addVendorRoutes builds one
 * VendorsApi and routes four calls to it: reading and patching the profile, converting the
 * signed-in account into a vendor, and reading the sales report. Patching and converting both read
 * a multipart form through applyForm. It writes the known fields into a working copy and collects
 * errors per field. The store is written only when no error was collected, so a refused form
 * leaves the stored vendor as it was.
 */
#include "vendors_api.h"

#include "multipart.h"
#include "service.h"

#include <QJsonArray>
#include <QUrl>

namespace fake {

namespace {

// Store keys: the one vendor, the account that owns it, and its sales report.
const QString kVendor = QStringLiteral("vendor");
// Written on conversion; convert compares it with the signed-in account to refuse a second
// conversion by the same account.
const QString kOwner = QStringLiteral("vendor_owner_id");
// Reset to an empty report each time an account is converted.
const QString kSales = QStringLiteral("vendor_sales");

// Form text fields of the vendor profile and how they are stored.
enum class FieldType { text, integer, real };
// A text part whose name matches is stored as the given text, as an int or as a double, by its
// type here; text parts with other names are ignored.
const QList<std::pair<QString, FieldType>> kVendorFields = {
    {QStringLiteral("vendor_name"), FieldType::text},
    {QStringLiteral("city"), FieldType::text},
    {QStringLiteral("vendor_type"), FieldType::integer},
    {QStringLiteral("mfdd"), FieldType::integer},
    {QStringLiteral("mfcfd"), FieldType::integer},
    {QStringLiteral("min_order_price"), FieldType::integer},
    {QStringLiteral("delivery_fee_km"), FieldType::integer},
    {QStringLiteral("latitude"), FieldType::real},
    {QStringLiteral("longitude"), FieldType::real},
};
// File parts under these names are kept as addresses; file parts under any other name are dropped.
const QStringList kVendorFiles = {QStringLiteral("logo"), QStringLiteral("image"),
                                  QStringLiteral("vendor_license")};
// Fields a registration must carry.
const QStringList kRequired = {QStringLiteral("vendor_name"), QStringLiteral("vendor_type"),
                               QStringLiteral("latitude"), QStringLiteral("longitude"),
                               QStringLiteral("city")};

class VendorsApi {
public:
    explicit VendorsApi(Service& service)
        : service_(service) {}

    QJsonObject& store() { return service_.store(); }

    // With no vendor in the store every read answers 404; otherwise the stored record is returned
    // as it stands.
    Reply details() {
        if (!store().contains(kVendor))
            return Reply::detail(QStringLiteral("Not found."), 404);
        return Reply::json(store().value(kVendor));
    }

    // Works on a copy, so a form with a bad number changes nothing stored; fields absent from the
    // form keep their stored values, and no field is required here.
    Reply update(const Call& call) {
        if (!store().contains(kVendor))
            return Reply::detail(QStringLiteral("Not found."), 404);
        QJsonObject vendor = store().value(kVendor).toObject();
        QJsonObject errors;
        if (auto refused = applyForm(call, vendor, &errors))
            return *refused;
        if (!errors.isEmpty())
            return Reply::json(errors, 400);
        store().insert(kVendor, vendor);
        return Reply::json(vendor);
    }

    // The signed-in account becomes the vendor; the stand-in keeps one vendor, so a new one
    // takes the place of the demo vendor.
    Reply convert(const Call& call) {
        const qint64 user = service_.signedInUserId();
        // An account that already owns the stored vendor is refused; with no owner key stored, the
        // default -2 is compared instead.
        if (store().contains(kVendor) && store().value(kOwner).toInteger(-2) == user)
            return Reply::detail(QStringLiteral("This account is already a vendor."), 400);
        // The new id follows the old vendor's: with no vendor stored the default 0 gives id 1, and
        // a stored id 5 gives 6.
        const qint64 previous = store().value(kVendor).toObject().value(QStringLiteral("id")).toInteger(0);
        QJsonObject vendor{{QStringLiteral("id"), previous + 1},
                           {QStringLiteral("vendor_name"), QString()},
                           {QStringLiteral("image"), QString()},
                           {QStringLiteral("logo"), QString()},
                           {QStringLiteral("is_approved"), false},
                           {QStringLiteral("vendor_license"), QString()},
                           {QStringLiteral("reward_percentage"), 0.0},
                           {QStringLiteral("mfdd"), QJsonValue()},
                           {QStringLiteral("mfcfd"), QJsonValue()},
                           {QStringLiteral("min_order_price"), QJsonValue()},
                           {QStringLiteral("delivery_fee_km"), QJsonValue()}};
        QJsonObject errors;
        QStringList seen;
        // seen records which known fields the form carried, so required fields are checked by
        // presence even when their value failed to parse.
        if (auto refused = applyForm(call, vendor, &errors, &seen))
            return *refused;
        for (const QString& field : kRequired) {
            if (!seen.contains(field))
                errors.insert(field, QJsonArray{QStringLiteral("This field is required.")});
        }
        const qint64 type = vendor.value(QStringLiteral("vendor_type")).toInteger(0);
        // The range is checked only when the field was sent, so a missing type gets just the
        // required message; a type of 0 or 4 is refused.
        if (seen.contains(QStringLiteral("vendor_type")) && (type < 1 || type > 3))
            errors.insert(QStringLiteral("vendor_type"), QJsonArray{QStringLiteral("Not a valid choice.")});
        // Also runs when vendor_name was absent, since the template holds an empty string; insert
        // replaces the key, so a missing name ends up with the blank message in place of the
        // required one.
        if (vendor.value(QStringLiteral("vendor_name")).toString().trimmed().isEmpty())
            errors.insert(QStringLiteral("vendor_name"),
                          QJsonArray{QStringLiteral("This field may not be blank.")});
        if (!errors.isEmpty())
            return Reply::json(errors, 400);
        // The vendor, its owner and a zeroed sales report are replaced together.
        store().insert(kVendor, vendor);
        store().insert(kOwner, user);
        store().insert(kSales, QJsonObject{{QStringLiteral("monthly_sale_amount"), 0},
                                           {QStringLiteral("today_sale_amount"), 0},
                                           {QStringLiteral("month_sales_per_day"), QJsonArray()},
                                           {QStringLiteral("top_sale_foods"), QJsonArray()},
                                           {QStringLiteral("platform_share"), 0}});
        return Reply::json(vendor, 201);
    }

    Reply sales() {
        if (!store().contains(kVendor))
            return Reply::detail(QStringLiteral("Not found."), 404);
        return Reply::json(store().value(kSales).toObject());
    }

private:
    // Copies the form's known fields into vendor; a file becomes an address on the service.
    std::optional<Reply> applyForm(const Call& call, QJsonObject& vendor, QJsonObject* errors,
                                   QStringList* seen = nullptr) {
        // A body that is not a multipart form answers 415 at once, before any field is looked at.
        const auto parts = parseMultipart(call.request.header("Content-Type"), call.request.body);
        if (!parts)
            return Reply::detail(QStringLiteral("Multipart form expected."), 415);
        for (const auto& part : *parts) {
            if (part.fileName) {
                if (kVendorFiles.contains(part.name)) {
                    // Only the file name is used: a logo uploaded as "my logo.png" is stored as
                    // the base address followed by /media/vendor/my%20logo.png.
                    vendor.insert(part.name,
                                  service_.baseUrl() + QStringLiteral("/media/vendor/") +
                                      QString::fromLatin1(QUrl::toPercentEncoding(*part.fileName)));
                }
                continue;
            }
            const QString text = QString::fromUtf8(part.data);
            for (const auto& [field, type] : kVendorFields) {
                if (field != part.name)
                    continue;
                // A field sent twice is appended twice; callers only test whether it is present.
                if (seen)
                    seen->append(field);
                bool valid = true;
                if (type == FieldType::text)
                    vendor.insert(field, text);
                else if (type == FieldType::integer)
                    vendor.insert(field, text.toInt(&valid));
                else
                    vendor.insert(field, text.toDouble(&valid));
                if (!valid)
                    errors->insert(field, QJsonArray{QStringLiteral("A valid number is required.")});
            }
        }
        return std::nullopt;
    }

    Service& service_;
};

} // namespace

void addVendorRoutes(Service& service) {
    // Each handler captures the shared pointer, so the one VendorsApi lives as long as any of
    // these routes.
    auto api = std::make_shared<VendorsApi>(service);
    Router& router = service.router();
    router.add("GET", QStringLiteral("/api/vendor/vendor-details/"),
               [api](const Call&) { return api->details(); });
    router.add("PATCH", QStringLiteral("/api/vendor/vendor-details/"),
               [api](const Call& c) { return api->update(c); });
    router.add("POST", QStringLiteral("/api/vendor/convert-to-vendor/"),
               [api](const Call& c) { return api->convert(c); });
    router.add("GET", QStringLiteral("/api/vendor/vendor-sales/"),
               [api](const Call&) { return api->sales(); });
}

} // namespace fake
