#pragma once

#include <QString>

// A status item's tooltip as plain text. The body may carry markup, which is dropped rather than
// rendered: rendered markup may load images from any file.
namespace StatusToolTip {

// Long enough for any real tooltip.
constexpr qsizetype maxLength = 1024;

// The title, then the body on the next line; each without markup, the whole capped.
QString plainText(const QString& title, const QString& body);

} // namespace StatusToolTip
