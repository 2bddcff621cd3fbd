#pragma once

#include <QString>

#include <optional>

struct KeyboardLayout;

// A keyboard layout as the tray shows it: its name in the menu, two letters on the bar.
struct InputSource {
    QString id;
    QString name;
    QString abbreviation;

    // None for a layout without an id. The name falls back to the id; the letters come from the
    // first language, else from the name.
    static std::optional<InputSource> from(const KeyboardLayout& layout);
    // The first two characters as people see them (grapheme clusters), upper-cased: "en" -> "EN".
    static QString abbreviate(const QString& text);

    bool operator==(const InputSource&) const = default;
};
