/*
 * file, http and https always pass; any other non-empty scheme, lowered, passes only when handlers
 * has an x-scheme-handler entry for it.
 */
#include "UrlSchemes.h"

#include "DefaultApplications.h"

namespace UrlSchemes {

bool mayOpen(const QUrl& url, const DefaultApplications& handlers)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"file" || scheme == u"http" || scheme == u"https")
        return true;
    return !scheme.isEmpty() && handlers.hasHandler(QStringLiteral("x-scheme-handler/") + scheme);
}

} // namespace UrlSchemes
