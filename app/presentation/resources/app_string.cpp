/*
 * Serves each static text from a per-index cache that is emptied whenever the localization
 * revision moves.
 */
#include "presentation/resources/app_string.h"

#include <kit/core/l10n/localization.h>

#include <array>
#include <optional>

namespace orvane {

QString AppStrings::cached(int index, const QString& key) {
    static std::array<std::optional<QString>, kStaticTextCount> texts;
    static quint64 revision = 0;
    const kit::Localization& l10n = kit::Localization::instance();
    if (revision != l10n.revision()) {
        texts.fill(std::nullopt);
        revision = l10n.revision();
    }
    // at() throws std::out_of_range for an index outside kStaticTextCount instead of reading past
    // the array.
    std::optional<QString>& text = texts.at(std::size_t(index));
    if (!text)
        text = l10n.tr(key);
    return *text;
}

} // namespace orvane
