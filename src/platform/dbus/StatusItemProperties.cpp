/*
 * Converts the property map from a StatusNotifierItem's GetAll answer into plain fields. Each
 * value's D-Bus type is checked before it is read, so a value of any other type leaves the
 * default. Pixmap arrays and the tool tip arrive as unread D-Bus containers and are walked only
 * when their signature matches exactly.
 */
#include "StatusItemProperties.h"

#include <QDBusArgument>
#include <QDBusObjectPath>

namespace {

const QString pixmapsSignature = QStringLiteral("a(iiay)");
const QString toolTipSignature = QStringLiteral("(sa(iiay)ss)");

template <typename T> T typed(const QVariantMap& properties, const char* name)
{
    const QVariant value = properties.value(QLatin1String(name));
    // The exact type id is compared, so for example an int sent where a string is expected gives
    // an empty string rather than a conversion.
    return value.typeId() == qMetaTypeId<T>() ? value.value<T>() : T();
}

// The argument of `value` when it is a container of exactly `signature`.
std::optional<QDBusArgument> container(const QVariant& value, const QString& signature)
{
    if (value.typeId() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    QDBusArgument argument = value.value<QDBusArgument>();
    // Checking the whole signature first means the readers below never stream a container laid out
    // differently from what they expect.
    if (argument.currentSignature() != signature)
        return std::nullopt;
    return argument;
}

QList<StatusItemPixmap> readPixmaps(const QDBusArgument& argument)
{
    QList<StatusItemPixmap> pixmaps;
    argument.beginArray();
    while (!argument.atEnd()) {
        StatusItemPixmap pixmap;
        argument.beginStructure();
        // Extraction follows the element signature (iiay): width, then height, then the bytes.
        argument >> pixmap.width >> pixmap.height >> pixmap.data;
        argument.endStructure();
        // Only what could ever be shown is kept; the rest is let go at once.
        if (pixmap.isValid())
            pixmaps.append(std::move(pixmap));
    }
    argument.endArray();
    return pixmaps;
}

QList<StatusItemPixmap> pixmaps(const QVariantMap& properties, const char* name)
{
    const std::optional<QDBusArgument> argument = container(properties.value(QLatin1String(name)), pixmapsSignature);
    return argument ? readPixmaps(*argument) : QList<StatusItemPixmap>();
}

void readToolTip(const QVariant& value, StatusItemProperties& result)
{
    const std::optional<QDBusArgument> argument = container(value, toolTipSignature);
    if (!argument)
        return;
    QString iconName;
    // The tool tip's icon name and pixmaps are read only to move past them to the title and body.
    argument->beginStructure();
    *argument >> iconName;
    readPixmaps(*argument);
    *argument >> result.toolTipTitle >> result.toolTipBody;
    argument->endStructure();
}

} // namespace

StatusItemProperties StatusItemProperties::read(const QVariantMap& properties)
{
    StatusItemProperties result;
    result.title = typed<QString>(properties, "Title");
    result.status = typed<QString>(properties, "Status");
    result.iconName = typed<QString>(properties, "IconName");
    result.iconThemePath = typed<QString>(properties, "IconThemePath");
    result.iconPixmaps = pixmaps(properties, "IconPixmap");
    result.attentionIconName = typed<QString>(properties, "AttentionIconName");
    result.attentionPixmaps = pixmaps(properties, "AttentionIconPixmap");
    result.overlayIconName = typed<QString>(properties, "OverlayIconName");
    result.overlayPixmaps = pixmaps(properties, "OverlayIconPixmap");
    readToolTip(properties.value(QStringLiteral("ToolTip")), result);
    const QString menu = typed<QDBusObjectPath>(properties, "Menu").path();
    // An object path of "/" means no menu, so menuPath stays empty for it, as well as for a
    // missing or mistyped value.
    if (menu != u"/")
        result.menuPath = menu;
    result.itemIsMenu = typed<bool>(properties, "ItemIsMenu");
    return result;
}
