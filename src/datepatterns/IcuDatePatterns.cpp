/*
 * Builds one ICU pattern generator for the locale and asks it for each skeleton's best pattern, so
 * the result always holds one entry per skeleton, left empty wherever the generator or the lookup
 * failed.
 */
#include "IcuDatePatterns.h"

#include <unicode/dtptngen.h>

#include <memory>

namespace IcuDatePatterns {

std::vector<std::string> bestPatterns(const std::string& locale, const std::vector<std::string>& skeletons)
{
    // "de_DE" becomes "de_DE@calendar=gregorian"; "C" maps to ICU's POSIX English.
    const std::string name = (locale == "C" ? std::string("en_US_POSIX") : locale) + "@calendar=gregorian";
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(name.c_str()), status));
    std::vector<std::string> patterns;
    for (const std::string& skeleton : skeletons) {
        std::string pattern;
        if (U_SUCCESS(status) && generator) {
            // A fresh status per skeleton keeps one failed lookup from emptying the later ones.
            UErrorCode found = U_ZERO_ERROR;
            const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), found);
            if (U_SUCCESS(found))
                best.toUTF8String(pattern);
        }
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

} // namespace IcuDatePatterns
