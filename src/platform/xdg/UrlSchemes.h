#pragma once

#include <QUrl>

class DefaultApplications;

// Which addresses Pellux hands to applications: local files and web pages always, any other scheme
// only when an application is registered for it (x-scheme-handler/SCHEME). A shortcut's text is
// the user's, but may have been pasted from anywhere.
namespace UrlSchemes {
bool mayOpen(const QUrl& url, const DefaultApplications& handlers);
} // namespace UrlSchemes
