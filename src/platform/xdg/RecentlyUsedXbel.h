#pragma once

#include "core/ports/FocusedDocumentSource.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The desktop's record of recently used files ($XDG_DATA_HOME/recently-used.xbel): bookmarks, each
// naming the applications that used it, with the time of their last use.
namespace RecentlyUsedXbel {

// The local file most recently used by `owner`: an application element matches by its name or the
// program of its exec against the owner's name, id or program. Nothing for a malformed file.
std::optional<QString> newestFileOf(const QByteArray& xbel, const DocumentOwner& owner);

} // namespace RecentlyUsedXbel
