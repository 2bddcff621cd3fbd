/*
 * Splits the _XKB_RULES_NAMES property value into its fields and pairs each group's layout with
 * its variant by position.
 */
#include "XkbRulesNames.h"

namespace {

// XKB has at most four groups; anything past them names nothing.
constexpr int maxGroups = 4;

QStringList commaList(const QString& text)
{
    QStringList items = text.split(u',');
    for (QString& item : items)
        item = item.trimmed();
    return items.mid(0, maxGroups);
}

} // namespace

XkbRulesNames XkbRulesNames::parse(const QByteArray& value)
{
    const QList<QByteArray> fields = value.split('\0');
    const auto field = [&fields](int index) { return QString::fromUtf8(fields.value(index)).trimmed(); };
    XkbRulesNames names;
    names.rules = field(0);
    names.model = field(1);
    // Splitting an empty field gives one empty item, so this check keeps layouts empty when no
    // layout is set.
    if (!field(2).isEmpty())
        names.layouts = commaList(field(2));
    names.variants = commaList(field(3));
    names.options = field(4);
    return names;
}

QStringList XkbRulesNames::layoutIds() const
{
    QStringList ids;
    for (int i = 0; i < layouts.size(); ++i) {
        // variants.value(i) is empty past the list's end, so a group without a variant is its
        // layout alone: "us,de" with ",nodeadkeys" gives "us" and "de(nodeadkeys)".
        const QString variant = variants.value(i);
        ids.append(variant.isEmpty() ? layouts[i] : layouts[i] + u'(' + variant + u')');
    }
    return ids;
}
