/*
 * Builds a map from XKB layout ids to their short indicator text by walking the rules registry XML
 * once, and answers lookups with a fallback from a variant to its layout. load checks the rules
 * name, reads the registry file with a size cap and hands the bytes to parse; indicator only
 * queries the map that parse filled.
 */
#include "XkbLayoutCatalog.h"

#include "platform/posix/RegularFile.h"

#include <QXmlStreamReader>

namespace {

// The registries shipped are about a quarter of a megabyte.
constexpr qint64 registryCap = 8 * 1024 * 1024;

// A rules name comes from a property any program may write: it must name a file in the folder.
bool isPlainName(const QString& name)
{
    // Rejecting '/' and a leading '.' keeps the joined path inside the folder: "evdev" becomes
    // folder/evdev.xml, while "../x" or "a/b" load nothing.
    return !name.isEmpty() && !name.contains(u'/') && !name.startsWith(u'.');
}

} // namespace

XkbLayoutCatalog XkbLayoutCatalog::parse(const QByteArray& registryXml)
{
    XkbLayoutCatalog catalog;
    QXmlStreamReader xml(registryXml);
    QString layout;
    QString variant;
    QString name;
    QString indicator;
    bool inLayouts = false;
    bool inVariant = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto element = xml.name();
            if (element == QLatin1String("layoutList")) {
                inLayouts = true;
            } else if (element == QLatin1String("layout")) {
                layout.clear();
                inVariant = false;
            } else if (element == QLatin1String("variant")) {
                inVariant = true;
            } else if (element == QLatin1String("configItem")) {
                name.clear();
                indicator.clear();
            } else if (element == QLatin1String("name")) {
                name = xml.readElementText().trimmed();
            } else if (element == QLatin1String("shortDescription")) {
                indicator = xml.readElementText().trimmed();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const auto element = xml.name();
            if (element == QLatin1String("layoutList")) {
                inLayouts = false;
            } else if (element == QLatin1String("variant")) {
                inVariant = false;
            } else if (element == QLatin1String("configItem") && inLayouts) {
                if (!inVariant)
                    layout = name;
                else
                    variant = name;
                const QString id = inVariant ? layout + u'(' + variant + u')' : layout;
                if (!layout.isEmpty() && !indicator.isEmpty())
                    catalog.m_indicators.insert(id, indicator);
            }
        }
    }
    return catalog;
}

XkbLayoutCatalog XkbLayoutCatalog::load(const QString& folder, const QString& rules)
{
    if (!isPlainName(rules))
        return {};
    return parse(RegularFile::readOrEmpty(folder + u'/' + rules + QStringLiteral(".xml"), registryCap));
}

QString XkbLayoutCatalog::indicator(const QString& layoutId) const
{
    if (const auto own = m_indicators.constFind(layoutId); own != m_indicators.constEnd())
        return *own;
    // Example: "de(nodeadkeys)" has no entry of its own and '(' sits at index 2, so the indicator
    // of "de" is returned; an id without '(' and without an entry gives an empty string.
    const qsizetype paren = layoutId.indexOf(u'(');
    return paren < 0 ? QString() : m_indicators.value(layoutId.left(paren));
}
