#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the keyboard was configured with (the root window's _XKB_RULES_NAMES): the rules file, the
// model, and one layout with its variant per group.
struct XkbRulesNames {
    QString rules;
    QString model;
    QStringList layouts;
    QStringList variants;
    QString options;

    // The property's value: five NUL-separated strings, the lists comma-separated.
    static XkbRulesNames parse(const QByteArray& value);

    // "us", "de(nodeadkeys)": each group's layout and variant, as setxkbmap writes them.
    QStringList layoutIds() const;
};
