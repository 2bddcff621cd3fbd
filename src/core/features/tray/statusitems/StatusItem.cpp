/*
 * Picks the icon an item's status calls for, and maps the protocol's status strings to the enum
 * and back.
 */
#include "StatusItem.h"

QImage StatusItem::shownIcon() const
{
    // An item needing attention without an attention icon keeps its normal icon.
    if (status == StatusItemStatus::NeedsAttention && !attentionIcon.isNull())
        return attentionIcon;
    return icon;
}

StatusItemStatus StatusItem::statusFromText(const QString& text)
{
    // Matching is exact and case-sensitive: "passive" counts as active.
    if (text == u"Passive")
        return StatusItemStatus::Passive;
    if (text == u"NeedsAttention")
        return StatusItemStatus::NeedsAttention;
    return StatusItemStatus::Active;
}

QString StatusItem::statusText(StatusItemStatus status)
{
    switch (status) {
    case StatusItemStatus::Passive:
        return QStringLiteral("Passive");
    case StatusItemStatus::NeedsAttention:
        return QStringLiteral("NeedsAttention");
    case StatusItemStatus::Active:
        // Breaks to the return after the switch, which also answers any value outside the enum.
        break;
    }
    return QStringLiteral("Active");
}
