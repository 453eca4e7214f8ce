#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// The app's user-visible texts, one member per translation key. The members are generated from
// app_strings.manifest. A plain text is translated on its first read and kept until the language
// changes; an operation translates its key at every call and fills the "{}" marks in order.
class AppStrings {
public:
    AppStrings() = delete;

#include "presentation/resources/app_string_members.inc"

private:
    // The kept text of the static member at index, translated anew after a change of language
    // (or of the loaded tables), so that screens rebuilt for a new language speak only that one.
    static QString cached(int index, const QString& key);
};

} // namespace orvane
