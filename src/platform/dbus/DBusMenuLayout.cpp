/*
 * Turns a GetLayout reply's variant into a StatusMenuLayout tree. node accepts only a
 * QDBusArgument carrying the (ia{sv}av) signature, and readNode reads the id, the properties and
 * each child variant, recursing with depth counted from zero at the root.
 */
#include "DBusMenuLayout.h"

#include <QDBusArgument>
#include <QDBusVariant>

namespace {

const QString nodeSignature = QStringLiteral("(ia{sv}av)");

std::optional<QDBusArgument> node(const QVariant& value)
{
    if (value.typeId() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != nodeSignature)
        return std::nullopt;
    return argument;
}

StatusMenuLayout readNode(const QDBusArgument& argument, int depth)
{
    StatusMenuLayout layout;
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // Past the limit a child is still taken off the argument, so that the array and structure
        // can be closed, but it is neither checked nor read. With maxDepth at 24, nodes at depth
        // 24 keep no children.
        if (depth >= DBusMenuLayout::maxDepth)
            continue;
        if (const std::optional<QDBusArgument> childNode = node(child.variant()))
            layout.children.append(readNode(*childNode, depth + 1));
    }
    argument.endArray();
    argument.endStructure();
    return layout;
}

} // namespace

namespace DBusMenuLayout {

std::optional<StatusMenuLayout> read(const QVariant& layout)
{
    const std::optional<QDBusArgument> root = node(layout);
    if (!root)
        return std::nullopt;
    return readNode(*root, 0);
}

} // namespace DBusMenuLayout
