/*
 * Writes folders as a compact JSON array of objects with id, name, bundleIDs and isExpanded, and
 * reads that array back all or nothing.
 */
#include "AppFolder.h"

#include "JsonFields.h"

#include <QJsonDocument>

QByteArray AppFolder::encodeList(const QList<AppFolder>& folders)
{
    QJsonArray array;
    for (const AppFolder& folder : folders) {
        array.append(QJsonObject {
            { QStringLiteral("id"), folder.id },
            { QStringLiteral("name"), folder.name },
            { QStringLiteral("bundleIDs"), QJsonArray::fromStringList(folder.bundleIDs) },
            { QStringLiteral("isExpanded"), folder.isExpanded },
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<AppFolder>> AppFolder::decodeList(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Malformed JSON or a top-level value other than an array rejects the whole input.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<AppFolder> folders;
    for (const QJsonValue& item : document.array()) {
        // For a non-object item `toObject` gives an empty object; the `isObject` test below still
        // rejects it.
        const QJsonObject object = item.toObject();
        const auto id = JsonFields::string(object, "id");
        const auto name = JsonFields::string(object, "name");
        const auto bundleIDs = JsonFields::stringList(object, "bundleIDs");
        const auto isExpanded = JsonFields::boolean(object, "isExpanded");
        // One bad item, or a field JsonFields yields nothing for, fails the whole list rather than
        // skipping that folder; an empty array decodes to an empty list.
        if (!item.isObject() || !id || !name || !bundleIDs || !isExpanded)
            return std::nullopt;
        folders.append({ *id, *name, *bundleIDs, *isExpanded });
    }
    return folders;
}
