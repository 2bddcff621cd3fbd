#pragma once

#include "core/ports/DatePatternSource.h"

#include <optional>

// Answers with `answer` at once when it is set, else when the test calls `find`; keeps the requests.
class FakeDatePatternSource : public DatePatternSource {
    Q_OBJECT
public:
    using DatePatternSource::DatePatternSource;

    void requestPatterns(const QLocale& locale, const QStringList& skeletons) override
    {
        requests.append({ locale, skeletons });
        if (answer)
            emit patternsFound(*answer);
    }
    void find(const QStringList& patterns) { emit patternsFound(patterns); }

    std::optional<QStringList> answer;
    QList<std::pair<QLocale, QStringList>> requests;
};
