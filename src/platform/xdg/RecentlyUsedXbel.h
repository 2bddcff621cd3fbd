#pragma once

#include "core/ports/FocusedDocumentSource.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The desktop's record of recently used files ($XDG_DATA_HOME/recently-used.xbel): bookmarks, each
// naming the applications that used it, with the time of their last use.
namespace RecentlyUsedXbel {

// One application's last use of one local file; the names in lower case.
struct Use {
    QString file;
    QString applicationName;
    QString program;
    QDateTime time;
};

// Every use of a local file that the record holds; nothing for a malformed record.
std::optional<QList<Use>> usesIn(const QByteArray& xbel);

// The local file most recently used by `owner`: a use matches by its application's name or the
// program of its exec against the owner's name, id or program.
std::optional<QString> newestFileOf(const QList<Use>& uses, const DocumentOwner& owner);
// The same from the record's text; nothing for a malformed record.
std::optional<QString> newestFileOf(const QByteArray& xbel, const DocumentOwner& owner);

} // namespace RecentlyUsedXbel
