/*
 * Stores the shortcuts pinned per application as compact JSON: an object that maps each
 * application id to a list of {id, name, target} objects. decode reads that form back, and when
 * any part is malformed it gives nothing at all rather than a partial map.
 */
#include "PinnedShortcut.h"

#include "JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace PinnedShortcuts {

QByteArray encode(const PinnedShortcutMap& shortcuts)
{
    QJsonObject root;
    for (auto it = shortcuts.begin(); it != shortcuts.end(); ++it) {
        QJsonArray list;
        for (const PinnedShortcut& shortcut : it.value()) {
            list.append(QJsonObject {
                { QStringLiteral("id"), shortcut.id },
                { QStringLiteral("name"), shortcut.name },
                { QStringLiteral("target"), shortcut.target },
            });
        }
        root.insert(it.key(), list);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<PinnedShortcutMap> decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    PinnedShortcutMap result;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // A key whose value is not a list fails the whole document, not just that application.
        if (!it.value().isArray())
            return std::nullopt;
        QList<PinnedShortcut> list;
        for (const QJsonValue& item : it.value().toArray()) {
            const QJsonObject object = item.toObject();
            const auto id = JsonFields::string(object, "id");
            const auto name = JsonFields::string(object, "name");
            const auto target = JsonFields::string(object, "target");
            // A non-object item, or an item for which JsonFields::string gives no id, name or
            // target, rejects everything, so one broken shortcut discards every application's
            // list.
            if (!item.isObject() || !id || !name || !target)
                return std::nullopt;
            list.append({ *id, *name, *target });
        }
        result.insert(it.key(), list);
    }
    return result;
}

} // namespace PinnedShortcuts
