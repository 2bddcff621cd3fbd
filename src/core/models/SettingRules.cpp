/*
 * Reads, checks and bounds stored setting values for each rule kind, and gives the words for
 * messages about them. For most rules load() takes parse()'s value, or the fallback when parse()
 * gives nothing, and passes it through bounded(), so a value read at start-up is within the rule's
 * limits. ChoiceRule and ShortcutRule return parse()'s value as it is, and BooleanRule reads
 * stored numbers and texts loosely. The helpers above the rules are shared: the all-texts check
 * serves the list rules and describe(), and shortcutText() serves both parse() and bounded() of
 * ShortcutRule.
 */
#include "SettingRules.h"

#include "NumberVariant.h"
#include <QKeySequence>

#include <algorithm>
#include <cmath>

namespace {

// How a Boolean reads when it was stored as a number or a text.
bool looseBool(const QVariant& value)
{
    // Any nonzero number is true, so 0.5 reads as true.
    if (isNumber(value))
        return value.toDouble() != 0.0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        // Case and surrounding spaces are ignored, and a leading digit 1 to 9 counts as true: "
        // 12" is true, while "0", "01" and "no" are false.
        return text == u"yes" || text == u"true" || (!text.isEmpty() && text[0] >= u'1' && text[0] <= u'9');
    }
    // Lists, dictionaries, data and an invalid value all read as false.
    return false;
}

// True for an empty list, so an empty QVariantList passes as a list of texts.
bool allTexts(const QVariantList& items)
{
    return std::all_of(
        items.begin(), items.end(), [](const QVariant& item) { return item.typeId() == QMetaType::QString; });
}

// A shortcut's text as Qt writes it; nothing for text that is not one key with its modifiers.
std::optional<QString> shortcutText(const QString& text)
{
    // The longest real ones ("Ctrl+Alt+Shift+Meta+Print") are about thirty characters.
    constexpr qsizetype maxLength = 64;
    // The empty text is accepted and stands for no shortcut; it is not refused.
    if (text.isEmpty())
        return QString();
    // Overlong text is refused before Qt parses it.
    if (text.size() > maxLength)
        return std::nullopt;
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Refuses text that parses to no key at all as well as sequences of several keys such as
    // "Ctrl+A, Ctrl+B".
    if (sequence.count() != 1)
        return std::nullopt;
    const Qt::Key key = sequence[0].key();
    // A combination with no key, or with a key Qt could not name, is refused.
    if (key == Qt::Key_unknown || key == 0)
        return std::nullopt;
    // Written back in Qt's own portable text, so the stored form is what Qt gives for the parsed
    // sequence rather than the user's spelling.
    return sequence.toString(QKeySequence::PortableText);
}

QString number(double value)
{
    // Six significant digits: 0.5 gives "0.5" and 1000000 gives "1e+06".
    return QString::number(value, 'g', 6);
}

} // namespace

namespace SettingRules {

QString capped(const QString& text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    QString cut = text.left(maxLength);
    // A cut that ends on the first half of a surrogate pair loses that half, so the result can be
    // one unit shorter than maxLength: "a😀" capped to 2 gives "a".
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

QString describe(const QVariant& stored)
{
    if (!stored.isValid())
        return QStringLiteral("no value");
    // Checked before the switch so that every numeric type is described by the same words.
    if (isNumber(stored))
        return QStringLiteral("a number");
    switch (stored.typeId()) {
    case QMetaType::Bool:
        return QStringLiteral("a Boolean");
    case QMetaType::QString:
        // Long texts are capped to 40 units so a message stays short.
        return QStringLiteral("the text \"%1\"").arg(capped(stored.toString(), 40));
    case QMetaType::QStringList:
        return QStringLiteral("a list of texts");
    case QMetaType::QVariantList:
        // A QVariantList of texts only is described as a QStringList is, matching what
        // TextListRule::parse() accepts.
        return allTexts(stored.toList()) ? QStringLiteral("a list of texts")
                                         : QStringLiteral("a list holding other values than texts");
    case QMetaType::QVariantMap:
        return QStringLiteral("a dictionary");
    case QMetaType::QByteArray:
        return QStringLiteral("data of %1 bytes").arg(stored.toByteArray().size());
    default:
        return QStringLiteral("a value of type %1").arg(QString::fromLatin1(stored.metaType().name()));
    }
}

} // namespace SettingRules

QVariant RealRule::load(const QVariant& stored) const
{
    // With minimum 0 and maximum 1, a stored 3 loads as 1 and a stored text loads as the fallback.
    return bounded(parse(stored).value_or(fallback()));
}

std::optional<QVariant> RealRule::parse(const QVariant& stored) const
{
    // Texts such as "0.5" are refused, not converted.
    if (!isNumber(stored))
        return std::nullopt;
    return stored.toDouble();
}

QVariant RealRule::bounded(const QVariant& value) const
{
    const double v = value.toDouble();
    // std::clamp needs minimum no greater than maximum. A NaN or infinity gives fallbackValue as
    // it is, without clamping.
    return std::isfinite(v) ? std::clamp(v, minimum, maximum) : fallbackValue;
}

QString RealRule::expected() const
{
    return QStringLiteral("a number from %1 to %2").arg(number(minimum), number(maximum));
}

QVariant BooleanRule::load(const QVariant& stored) const
{
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // With a true fallback every non-Boolean loads as true; with a false one looseBool decides, so
    // "YES" loads as true and 0 as false.
    return fallbackValue || looseBool(stored);
}

std::optional<QVariant> BooleanRule::parse(const QVariant& stored) const
{
    // Stricter than load(): an assignment must be a real Boolean.
    if (stored.typeId() != QMetaType::Bool)
        return std::nullopt;
    return stored.toBool();
}

QString BooleanRule::expected() const
{
    return QStringLiteral("a Boolean");
}

QVariant TextRule::load(const QVariant& stored) const
{
    return bounded(parse(stored).value_or(fallback()));
}

std::optional<QVariant> TextRule::parse(const QVariant& stored) const
{
    // Numbers are not turned into text.
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

QVariant TextRule::bounded(const QVariant& value) const
{
    return SettingRules::capped(value.toString(), maxLength);
}

QString TextRule::expected() const
{
    return QStringLiteral("a text");
}

QVariant TextListRule::load(const QVariant& stored) const
{
    return bounded(parse(stored).value_or(fallback()));
}

std::optional<QVariant> TextListRule::parse(const QVariant& stored) const
{
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList();
    // A QVariantList passes only when every item is a text.
    if (stored.typeId() != QMetaType::QVariantList || !allTexts(stored.toList()))
        return std::nullopt;
    return stored.toStringList();
}

QVariant TextListRule::bounded(const QVariant& value) const
{
    // Keeps the first maxCount texts and cuts each long one rather than dropping it: with maxCount
    // 2, ["a", "b", "c"] keeps ["a", "b"].
    QStringList texts = value.toStringList().mid(0, maxCount);
    for (QString& text : texts)
        text = SettingRules::capped(text, maxLength);
    return texts;
}

QString TextListRule::expected() const
{
    return QStringLiteral("a list of texts");
}

QVariant TextListMapRule::load(const QVariant& stored) const
{
    return bounded(parse(stored).value_or(fallback()));
}

std::optional<QVariant> TextListMapRule::parse(const QVariant& stored) const
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = stored.toMap();
    TextListMap result;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QVariant& list = it.value();
        // A single value that is not a list of texts refuses the whole dictionary, not only that
        // key.
        if (list.typeId() != QMetaType::QStringList
            && (list.typeId() != QMetaType::QVariantList || !allTexts(list.toList())))
            return std::nullopt;
        result.insert(it.key(), list.toStringList());
    }
    return QVariant::fromValue(result);
}

QVariant TextListMapRule::bounded(const QVariant& value) const
{
    const TextListMap map = value.value<TextListMap>();
    TextListMap result;
    // Keys are visited in QMap's sorted order, so the first maxKeys accepted keys in that order
    // are kept; overlong keys are skipped and do not count toward maxKeys.
    for (auto it = map.begin(); it != map.end() && result.size() < maxKeys; ++it) {
        if (it.key().size() > maxLength)
            continue;
        QStringList texts;
        // Overlong texts are dropped before maxCount applies, and a key whose texts are all
        // dropped is kept with an empty list.
        for (const QString& text : it.value())
            if (text.size() <= maxLength && texts.size() < maxCount)
                texts.append(text);
        result.insert(it.key(), texts);
    }
    return QVariant::fromValue(result);
}

QVariant TextListMapRule::toStored(const QVariant& value) const
{
    const TextListMap map = value.value<TextListMap>();
    QVariantMap stored;
    // Each list goes into a QVariantMap as a QStringList, the dictionary form parse() reads back.
    for (auto it = map.begin(); it != map.end(); ++it)
        stored.insert(it.key(), it.value());
    return stored;
}

QString TextListMapRule::expected() const
{
    return QStringLiteral("a dictionary of lists of texts");
}

QVariant ChoiceRule::load(const QVariant& stored) const
{
    // No bounded() step: parse() gives only values that fromRaw() matched.
    return parse(stored).value_or(fallback());
}

std::optional<QVariant> ChoiceRule::parse(const QVariant& stored) const
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QVariant value = fromRaw(stored.toString());
    // Text that is no raw value of the enum is refused.
    if (!value.isValid())
        return std::nullopt;
    return value;
}

QString ChoiceRule::expected() const
{
    return QStringLiteral("one of %1").arg(rawValues.join(QStringLiteral(", ")));
}

QVariant RecordRule::load(const QVariant& stored) const
{
    return bounded(parse(stored).value_or(fallback()));
}

std::optional<QVariant> RecordRule::parse(const QVariant& stored) const
{
    // Data longer than maxBytes is refused before decoding; exactly maxBytes is still accepted.
    if (stored.typeId() != QMetaType::QByteArray || stored.toByteArray().size() > maxBytes)
        return std::nullopt;
    return decode(stored.toByteArray());
}

QString RecordRule::expected() const
{
    // The "1 MiB" in the text is what maxBytes holds, 1 << 20 bytes.
    return QStringLiteral("data of at most 1 MiB holding %1").arg(QLatin1String(description));
}

QVariant ShortcutRule::load(const QVariant& stored) const
{
    // parse() already gives the text in Qt's portable form, so no bounded() step follows.
    return parse(stored).value_or(fallback());
}

std::optional<QVariant> ShortcutRule::parse(const QVariant& stored) const
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    if (const std::optional<QString> text = shortcutText(stored.toString()))
        return *text;
    return std::nullopt;
}

QVariant ShortcutRule::bounded(const QVariant& value) const
{
    // Text that is no shortcut becomes the empty text, not the fallback.
    return shortcutText(value.toString()).value_or(QString());
}

QString ShortcutRule::expected() const
{
    return QStringLiteral("a shortcut such as %1, or the empty text for none").arg(QLatin1String(fallbackText));
}
