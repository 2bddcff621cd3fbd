/*
 * Turns an application's menu layout into a tree of StatusMenuEntry. One Builder per `fromLayout`
 * walks the layout depth-first, counting every entry it makes, and stops adding children at
 * `maxEntries` or below `maxDepth`. Each property is used only when its QVariant holds exactly the
 * expected type; otherwise its default stands. Icons are decoded only within byte and pixel caps,
 * and labels are rewritten into Qt's mnemonic form.
 */
#include "StatusMenuEntry.h"

#include <QBuffer>
#include <QImageReader>

#include <optional>

namespace {

// A menu icon is small; more than this is not one.
constexpr qsizetype maxIconBytes = 256 * 1024;
// Largest width or height in pixels, checked before any pixels are decoded.
constexpr int maxIconSide = 256;

template <typename T> std::optional<T> typed(const QVariantMap& properties, const char* name)
{
    const QVariant value = properties.value(QLatin1String(name));
    // No conversion: an int "enabled" or a string "toggle-state" counts as absent.
    if (value.typeId() != qMetaTypeId<T>())
        return std::nullopt;
    return value.value<T>();
}

QImage decodeIcon(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > maxIconBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The size is asked before `read`, so an oversized picture, or one whose size cannot be told,
    // is refused without decoding its pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxIconSide || size.height() > maxIconSide)
        return {};
    return reader.read();
}

StatusMenuEntry::Toggle toggleKind(const QVariantMap& properties)
{
    const QString kind = typed<QString>(properties, "toggle-type").value_or(QString());
    if (kind == u"checkmark")
        return StatusMenuEntry::Toggle::Checkmark;
    if (kind == u"radio")
        return StatusMenuEntry::Toggle::Radio;
    return StatusMenuEntry::Toggle::None;
}

class Builder {
public:
    StatusMenuEntry entry(const StatusMenuLayout& layout, int depth)
    {
        // Counts the root too; the count is shared by the whole tree, so the cap is on the menu's
        // total.
        ++m_count;
        const QVariantMap& properties = layout.properties;
        StatusMenuEntry entry;
        entry.id = layout.id;
        entry.label = StatusMenuEntry::qtLabel(typed<QString>(properties, "label").value_or(QString()));
        entry.enabled = typed<bool>(properties, "enabled").value_or(true);
        entry.separator = typed<QString>(properties, "type") == QStringLiteral("separator");
        entry.toggle = toggleKind(properties);
        // Only toggles with a toggle-state of exactly 1 are checked; any other value is unchecked.
        entry.checked = entry.toggle != StatusMenuEntry::Toggle::None && typed<int>(properties, "toggle-state") == 1;
        entry.iconName = typed<QString>(properties, "icon-name").value_or(QString());
        entry.icon = decodeIcon(typed<QByteArray>(properties, "icon-data").value_or(QByteArray()));
        // A submenu when the application says so, even without children, or whenever it has
        // children.
        entry.isSubmenu
            = typed<QString>(properties, "children-display") == QStringLiteral("submenu") || !layout.children.isEmpty();
        // The root is depth 0; at `maxDepth` no children are built, though the entry may still be
        // marked a submenu.
        if (depth < StatusMenuEntry::maxDepth)
            entry.children = children(layout, depth + 1);
        return entry;
    }

private:
    QList<StatusMenuEntry> children(const StatusMenuLayout& layout, int depth)
    {
        QList<StatusMenuEntry> result;
        for (const StatusMenuLayout& child : layout.children) {
            // Tested before each child, so once the total reaches `maxEntries` the remaining
            // siblings and every later subtree are skipped, and the total never passes the cap.
            if (m_count >= StatusMenuEntry::maxEntries)
                break;
            // Only an explicit bool false hides an entry; a missing or wrongly typed "visible"
            // shows it.
            if (typed<bool>(child.properties, "visible") == false)
                continue;
            result.append(entry(child, depth));
        }
        return result;
    }

    int m_count = 0;
};

} // namespace

bool operator==(const StatusMenuEntry&, const StatusMenuEntry&) = default;

StatusMenuEntry StatusMenuEntry::fromLayout(const StatusMenuLayout& layout)
{
    return Builder().entry(layout, 0);
}

QString StatusMenuEntry::qtLabel(const QString& label)
{
    QString result;
    result.reserve(label.size());
    for (qsizetype i = 0; i < label.size(); ++i) {
        const QChar c = label.at(i);
        if (c == u'&') {
            // A literal '&' is doubled so Qt does not take it as a mnemonic mark. Example: "_File
            // & __x" becomes "&File && _x".
            result += QStringLiteral("&&");
        } else if (c == u'_' && i + 1 < label.size()) {
            // "__" is a plain underscore; '_' before anything else marks its mnemonic.
            const QChar next = label.at(++i);
            if (next == u'_')
                result += u'_';
            else if (next == u'&')
                result += QStringLiteral("&&");
            else
                result += QString(u'&') + next;
        } else {
            result += c;
        }
    }
    return result;
}
