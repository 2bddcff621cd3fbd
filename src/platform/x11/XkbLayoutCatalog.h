#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The keyboard indicators XKB's rules registry (e.g. /usr/share/X11/xkb/rules/evdev.xml) gives
// its layouts: "en" for us, "de" for de and ch, a variant's own where it has one.
class XkbLayoutCatalog {
public:
    static constexpr char rulesFolder[] = "/usr/share/X11/xkb/rules";

    XkbLayoutCatalog() = default;
    // A registry that does not parse gives what was read before the fault.
    static XkbLayoutCatalog parse(const QByteArray& registryXml);
    // The registry of a rules name ("evdev"); empty when it cannot be read.
    static XkbLayoutCatalog load(const QString& folder, const QString& rules);

    // For "layout" or "layout(variant)": the variant's indicator, else its layout's; empty when none.
    QString indicator(const QString& layoutId) const;
    bool isEmpty() const { return m_indicators.isEmpty(); }

private:
    QHash<QString, QString> m_indicators;
};
