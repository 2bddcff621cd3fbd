#pragma once

#include <QString>

// A tooltip that shows `text` as it is, never as markup: names from other programs, the air or the
// user's files may look like HTML.
inline QString plainToolTip(const QString& text)
{
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}
