/*
 * Expands a CLDR date pattern by scanning it left to right: quoted runs are copied as text, other
 * non-letters pass through, and each run of one repeated letter becomes one field, whose letter
 * picks the field and whose length picks a numeric width or a name form. Names and AM/PM text come
 * from QLocale, and every numeral goes through `number`, so it is written in the locale's own zero
 * digit. Letters without a case here, such as eras and zones, produce nothing. An invalid moment
 * gives an empty string.
 */
#include "DatePatternWriter.h"

namespace {

bool isPatternLetter(QChar c)
{
    // Only ASCII letters are fields; any other character, a non-ASCII letter included, is copied
    // as written.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Years and the like are written without grouping ("2024", not "2,024"), padded with the locale's
// own zero to `width` digits.
QString number(qint64 value, int width, const QLocale& locale)
{
    // A copy, so the caller's locale keeps its own number options.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString digits = plain.toString(value);
    const QString zero = locale.zeroDigit();
    // The count divides by the zero's UTF-16 length so a zero digit outside the BMP counts as one
    // digit; the max guards an empty zero. Example: value 7, width 2, zero "0" gives shown 1, one
    // zero prepended, "07".
    for (qsizetype shown = digits.size() / std::max<qsizetype>(1, zero.size()); shown < width; ++shown)
        digits.prepend(zero);
    return digits;
}

QLocale::FormatType nameLength(int count)
{
    // "MMMM" is long and "MMMMM" narrow; three letters, and any count above five, fall to short.
    if (count == 4)
        return QLocale::LongFormat;
    return count == 5 ? QLocale::NarrowFormat : QLocale::ShortFormat;
}

QString month(QChar letter, int count, int value, const QLocale& locale)
{
    // One or two letters are numeric: March is "3" for "M" and "03" for "MM".
    if (count <= 2)
        return number(value, count, locale);
    // 'L' asks for the stand-alone name, the form used where the month stands without a day.
    return letter == u'L' ? locale.standaloneMonthName(value, nameLength(count))
                          : locale.monthName(value, nameLength(count));
}

QString weekday(QChar letter, int count, int value, const QLocale& locale)
{
    // "EEEEEE" is the short form CLDR has and Qt has not; the abbreviation is nearest.
    const QLocale::FormatType length = count == 6 ? QLocale::ShortFormat : nameLength(std::max(count, 3));
    // `value` is Qt's day of week, 1 for Monday to 7 for Sunday, which the name lookups take
    // directly.
    return letter == u'c' ? locale.standaloneDayName(value, length) : locale.dayName(value, length);
}

QString year(int count, int value, const QLocale& locale)
{
    // "yy" keeps the last two digits (2024 gives "24"); any other count pads to its width, so "y"
    // writes the whole year.
    if (count == 2)
        return number(value % 100, 2, locale);
    return number(value, count, locale);
}

QString hour(QChar letter, int count, int value, const QLocale& locale)
{
    int shown = value;
    // 'h' runs 1 to 12, so both 0 and 12 show 12; 'K' runs 0 to 11; 'k' runs 1 to 24 with midnight
    // as 24; 'H' is shown as is. At 13:00 'h' and 'K' give 1, 'k' and 'H' give 13.
    if (letter == u'h')
        shown = value % 12 == 0 ? 12 : value % 12;
    else if (letter == u'K')
        shown = value % 12;
    else if (letter == u'k')
        shown = value == 0 ? 24 : value;
    return number(shown, count, locale);
}

QString fraction(int count, int milliseconds, const QLocale& locale)
{
    // Milliseconds become three digits, then are cut or zero-filled to `count`: 45 ms is "045", so
    // "S" gives "0", "SS" "04" and "SSSS" "0450". `number` then restores the leading zeros in the
    // locale's digit.
    const QString thousandths = QString::number(milliseconds).rightJustified(3, u'0');
    const QString digits = thousandths.left(count).leftJustified(count, u'0');
    return number(digits.toLongLong(), count, locale);
}

QString field(QChar letter, int count, const QDateTime& local, const QLocale& locale)
{
    const QDate date = local.date();
    const QTime time = local.time();
    switch (letter.unicode()) {
    case u'y':
    case u'u':
    // All three letters write the calendar year.
    case u'Y':
        return year(count, date.year(), locale);
    case u'M':
    case u'L':
        return month(letter, count, date.month(), locale);
    case u'd':
        return number(date.day(), count, locale);
    case u'E':
    case u'e':
    case u'c':
        // For 'e' and 'c' with one or two letters, the number is the day's position from the
        // locale's first weekday: a Sunday (7) with Monday first gives (7 - 1 + 7) % 7 + 1 = 7,
        // with Sunday first 1.
        if (letter != u'E' && count <= 2)
            return number((date.dayOfWeek() - locale.firstDayOfWeek() + 7) % 7 + 1, count, locale);
        return weekday(letter, count, date.dayOfWeek(), locale);
    case u'a':
    case u'b':
    case u'B':
        // All three letters write only the AM or PM text, AM for hours before 12.
        return time.hour() < 12 ? locale.amText() : locale.pmText();
    case u'h':
    case u'H':
    case u'k':
    case u'K':
        return hour(letter, count, time.hour(), locale);
    case u'm':
        return number(time.minute(), count, locale);
    case u's':
        return number(time.second(), count, locale);
    case u'S':
        return fraction(count, time.msec(), locale);
    // The field and its letters are dropped from the output.
    default:
        return {};
    }
}

// A quoted run: 'text', with '' for the quote itself, inside or outside quotes.
qsizetype appendQuoted(const QString& pattern, qsizetype at, QString& out)
{
    // At a quote, "''" straight away is one literal quote; otherwise text is copied up to the
    // closing quote, a doubled quote inside giving one quote, so "'o''clock'" writes "o'clock".
    if (at + 1 < pattern.size() && pattern[at + 1] == u'\'') {
        out += u'\'';
        return at + 2;
    }
    qsizetype i = at + 1;
    while (i < pattern.size()) {
        if (pattern[i] == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                out += u'\'';
                i += 2;
                continue;
            }
            return i + 1;
        }
        out += pattern[i++];
    }
    // With no closing quote the rest of the pattern is copied and the returned end stops the
    // caller's loop.
    return i;
}

} // namespace

namespace DatePatternWriter {

QString write(const QString& pattern, const QDateTime& local, const QLocale& locale)
{
    if (!local.isValid())
        return {};
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            i = appendQuoted(pattern, i, out);
            continue;
        }
        if (!isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        // The run's length is the field's count: "MMM d" gives 'M' three times, then 'd' once.
        qsizetype end = i + 1;
        while (end < pattern.size() && pattern[end] == c)
            ++end;
        out += field(c, int(end - i), local, locale);
        i = end;
    }
    return out;
}

} // namespace DatePatternWriter
