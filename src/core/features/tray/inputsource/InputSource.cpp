/*
 * Turns a keyboard layout into what the tray shows, and cuts a label to its first two grapheme
 * clusters for the bar.
 */
#include "InputSource.h"

#include "core/ports/KeyboardLayouts.h"

#include <QTextBoundaryFinder>

std::optional<InputSource> InputSource::from(const KeyboardLayout& layout)
{
    if (layout.id.isEmpty())
        return std::nullopt;
    const QString name = layout.name.isEmpty() ? layout.id : layout.name;
    const QString language = layout.languages.value(0);
    return InputSource { layout.id, name, abbreviate(language.isEmpty() ? name : language) };
}

QString InputSource::abbreviate(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // Stays 0 for empty text, giving an empty abbreviation; text of one cluster keeps just that
    // one.
    int end = 0;
    for (int count = 0; count < 2; ++count) {
        // Returns -1 once no boundary is left, ending the count early.
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            break;
        end = static_cast<int>(next);
    }
    return text.left(end).toUpper();
}
