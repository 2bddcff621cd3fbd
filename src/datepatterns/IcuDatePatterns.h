#pragma once

#include <string>
#include <vector>

// A locale's best Unicode date pattern for each skeleton, from ICU's pattern generator, in UTF-8 and
// in the Gregorian calendar the clock's calendar pages through. A skeleton ICU cannot place comes
// back empty.
namespace IcuDatePatterns {

// `locale` is a name such as "de_DE"; "C" stands for POSIX English.
std::vector<std::string> bestPatterns(const std::string& locale, const std::vector<std::string>& skeletons);

} // namespace IcuDatePatterns
