#pragma once

#include "core/models/ShellCommand.h"

#include <QList>

#include <functional>

// What hides, restores and moves the own panel of one desktop, as data: each list runs in order.
// Restoring goes back to the desktop's defaults rather than to earlier values.
struct DockCommands {
    QList<ShellCommand> hideCommands;
    QList<ShellCommand> restoreCommands;

    // The commands that move the hidden panel to `orientation` ("bottom", "left", "right"); none
    // where the desktop's panel has no such place to go.
    QList<ShellCommand> syncCommands(const QString& orientation) const;
    bool isEmpty() const { return hideCommands.isEmpty(); }

    // The lists for a session's $XDG_CURRENT_DESKTOP ("ubuntu:GNOME": names split at ':', the first
    // one Pellux knows wins, any case); empty lists for a desktop it does not know.
    static DockCommands forDesktop(const QString& currentDesktop);

    std::function<QList<ShellCommand>(const QString& orientation)> sync;
};
