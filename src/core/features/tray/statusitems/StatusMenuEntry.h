#pragma once

#include "StatusMenuLayout.h"

#include <QImage>
#include <QList>
#include <QString>

// One entry of an application's status icon menu, checked and ready to show.
struct StatusMenuEntry {
    enum class Toggle { None, Checkmark, Radio };

    // Deeper entries are dropped, and no menu gets more entries than this in all: a hostile menu
    // costs no more than a large real one.
    static constexpr int maxDepth = 16;
    static constexpr int maxEntries = 1000;

    // The application's id for it, sent back when it is chosen.
    int id = 0;
    // With Qt's mnemonic marks.
    QString label;
    bool enabled = true;
    bool separator = false;
    Toggle toggle = Toggle::None;
    bool checked = false;
    // A theme icon's name, or the picture the application sent; both may be empty.
    QString iconName;
    QImage icon;
    bool isSubmenu = false;
    QList<StatusMenuEntry> children;

    // Defaulted where the type is complete: the list of children needs it so.
    friend bool operator==(const StatusMenuEntry&, const StatusMenuEntry&);

    // The root entry of `layout`: hidden entries left out, properties of a wrong type taken as
    // absent, depth and size capped.
    static StatusMenuEntry fromLayout(const StatusMenuLayout& layout);
    // The menu's mnemonic marks ('_' before a letter, "__" for an underscore) in Qt's form.
    static QString qtLabel(const QString& label);
};
