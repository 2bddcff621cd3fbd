#pragma once

#include <QList>
#include <QVariantMap>

// A menu as an application sends it, before anything in it is trusted: each node's id, its
// properties by name and its children.
struct StatusMenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<StatusMenuLayout> children;
};
