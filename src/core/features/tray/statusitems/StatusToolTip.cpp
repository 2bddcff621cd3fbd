/*
 * Reduces a status item's title and body to plain text. Each part is cut to `maxLength` before the
 * regular expressions run, `<br>` tags become newlines, other tags are removed, five entities are
 * decoded and the result trimmed; the parts are joined by a newline and the whole cut again.
 */
#include "StatusToolTip.h"

#include <QRegularExpression>

namespace {

QString withoutMarkup(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Replaced before the general tag pattern, which would otherwise remove line breaks with the
    // other tags.
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    text.replace(lineBreak, QStringLiteral("\n"));
    // Tags go before entities are decoded, so "&lt;b&gt;" survives as the text "<b>".
    text.remove(tag);
    // &amp; last, so "&amp;lt;" stays "&lt;".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.trimmed();
}

} // namespace

namespace StatusToolTip {

QString plainText(const QString& title, const QString& body)
{
    const QString cleanTitle = withoutMarkup(title.left(maxLength));
    const QString cleanBody = withoutMarkup(body.left(maxLength));
    QString text = cleanTitle;
    if (!cleanBody.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + cleanBody;
    // The joined text can reach twice `maxLength` plus one, hence the final cut.
    return text.left(maxLength);
}

} // namespace StatusToolTip
