// pellux-date-patterns LOCALE SKELETON...: the locale's date pattern for each skeleton, one line
// each. A process of its own so that ICU's generator and the data it reads never stay in the bar.

#include "IcuDatePatterns.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Locale names and skeletons are short words; anything else is not from Pellux.
bool isPlainWord(const std::string& text)
{
    if (text.empty() || text.size() > 64)
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
                || c == '@' || c == '='))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    bool plain = words.size() >= 2;
    for (const std::string& word : words)
        plain = plain && isPlainWord(word);
    if (!plain) {
        std::fputs("usage: pellux-date-patterns LOCALE SKELETON...\n", stderr);
        return 2;
    }
    const std::vector<std::string> skeletons(words.begin() + 1, words.end());
    for (const std::string& pattern : IcuDatePatterns::bestPatterns(words.front(), skeletons)) {
        // A pattern never holds a line break; should one, the reader sees too few lines and falls back.
        std::fputs(pattern.c_str(), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
