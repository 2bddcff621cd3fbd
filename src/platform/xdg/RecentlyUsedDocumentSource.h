#pragma once

#include "RecentlyUsedXbel.h"
#include "core/ports/FocusedDocumentSource.h"

#include <QString>

#include <memory>

// An application's current document is taken to be the file it used last, from the desktop's
// recently-used record; for a terminal without one, the folder its shell works in.
class RecentlyUsedDocumentSource final : public FocusedDocumentSource {
public:
    // A record past this size is not read: real ones hold a few hundred entries (under 1 MiB).
    static constexpr qint64 maxRecordSize = 8 * 1024 * 1024;

    RecentlyUsedDocumentSource(QString xbelPath, QString home, QString procRoot = QStringLiteral("/proc"));
    // $XDG_DATA_HOME/recently-used.xbel.
    static QString standardXbelPath();

    std::optional<FocusedDocument> focusedDocument(const DocumentOwner& owner) const override;

private:
    // The record's uses, read again only when the file is another or has changed: it is read on
    // every activation, and a long one takes milliseconds to parse.
    QList<RecentlyUsedXbel::Use> uses() const;

    struct Cache;
    QString m_xbelPath;
    QString m_home;
    QString m_procRoot;
    std::shared_ptr<Cache> m_cache;
};
