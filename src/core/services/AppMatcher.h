#pragma once

#include "core/models/AppCandidate.h"
#include "core/models/WindowIdentity.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Finds the installed application a window belongs to. Built once per set of entries (a few
// thousand), so that each new window costs a handful of hash lookups.
//
// The evidence is tried from strongest to weakest: (1) the transient-for parent's application,
// taken as it is so that a dialog always joins its parent; then, each counting only when it names
// an entry, (2) the KDE and BAMF desktop-file properties, (3) StartupWMClass equal to the
// WM_CLASS instance, then class, in exact case, (4) the flatpak, snap or AppImage identity,
// (5) _GTK_APPLICATION_ID, (6) StartupWMClass equal to class, then instance, in any case, (7) the
// desktop id from instance, then class, (8) the startup id of a launch Pellux made, (9) the
// running program against TryExec and Exec, (10) the group leader's application.
class AppMatcher {
public:
    // Candidates in precedence order: where two entries claim the same lower-cased id, the earlier
    // one wins. A reverse-DNS last part or a program that different entries share is too weak to
    // choose between them and matches neither.
    explicit AppMatcher(const QList<AppCandidate>& candidates);

    // The matched desktop id; with no match "wmclass:" + the WM_CLASS class, else its instance,
    // else the running program's file name, else "wmclass:" alone.
    QString match(const WindowIdentity& window) const;

private:
    void indexProgram(const QString& program, const QString& id);
    std::optional<QString> installed(const QString& id) const;
    std::optional<QString> byWmClass(
        const QHash<QString, QList<int>>& index, const QString& name, const WindowIdentity& window) const;
    bool inSandboxOf(const AppCandidate& candidate, const WindowIdentity& window) const;
    std::optional<QString> byTransientParent(const WindowIdentity& window) const;
    std::optional<QString> byDesktopFileHint(const WindowIdentity& window) const;
    std::optional<QString> byStartupWmClass(const WindowIdentity& window) const;
    std::optional<QString> bySandbox(const WindowIdentity& window) const;
    std::optional<QString> byApplicationId(const WindowIdentity& window) const;
    std::optional<QString> byStartupWmClassAnyCase(const WindowIdentity& window) const;
    std::optional<QString> byDesktopId(const WindowIdentity& window) const;
    std::optional<QString> byLaunch(const WindowIdentity& window) const;
    std::optional<QString> byProgram(const WindowIdentity& window) const;
    std::optional<QString> byGroupLeader(const WindowIdentity& window) const;

    QList<AppCandidate> m_candidates;
    QSet<QString> m_ids;
    QHash<QString, QString> m_lowerIds; // lower-cased, spaces as '-'
    QHash<QString, QString> m_idTails; // last part of reverse-DNS ids; "" when shared
    QHash<QString, QList<int>> m_startupWmClasses; // exact case, candidate indices in order
    QHash<QString, QList<int>> m_lowerStartupWmClasses;
    QHash<QString, QString> m_desktopFiles;
    QHash<QString, QString> m_programPaths; // absolute paths; "" when shared
    QHash<QString, QString> m_programNames; // file names; "" when shared
};
