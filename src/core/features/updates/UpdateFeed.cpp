/*
 * Reads a signed update feed. An outer JSON object carries a base64 payload and a base64
 * signature; the signature is checked over the decoded payload bytes, and only then is the payload
 * parsed as JSON into an UpdateItem. Any failure returns a Failure with one of two messages,
 * separating a bad signature from a feed that cannot be read. An item needs a parsable version, a
 * 32-byte SHA-256 digest in hex, a 64-byte signature, an http or https package URL with a host,
 * and a size from 1 to maxPackageBytes.
 */
#include "UpdateFeed.h"

#include "core/ports/UpdateSignatureVerifying.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Longer release notes are cut to this many characters, not rejected.
constexpr qsizetype maxNotesLength = 64 * 1024;
constexpr qsizetype sha256Length = 32;
constexpr qsizetype signatureLength = 64;

std::optional<QJsonObject> objectOf(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QByteArray> base64Field(const QJsonObject& object, QLatin1StringView name)
{
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return std::nullopt;
    // Strict decoding makes any character outside base64 a failure instead of skipping it.
    auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::optional(*decoded) : std::nullopt;
}

std::optional<QByteArray> hexDigest(const QJsonValue& value)
{
    static const QString hexDigits = QStringLiteral("0123456789abcdefABCDEF");
    const QString text = value.toString();
    // Exactly 64 hex digits of either case; a value that is not a string reads as empty text and
    // fails the length check.
    if (text.size() != 2 * sha256Length
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return hexDigits.contains(c); }))
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

std::optional<UpdateItem> itemOf(const QJsonObject& payload, const QUrl& feedUrl)
{
    UpdateItem item;
    item.displayVersion = payload.value(QLatin1StringView("version")).toString().trimmed();
    const auto version = AppVersion::parse(item.displayVersion);
    const QJsonObject package = payload.value(QLatin1StringView("package")).toObject();
    const auto digest = hexDigest(package.value(QLatin1StringView("sha256")));
    const auto signature = base64Field(package, QLatin1StringView("signature"));
    if (!version || !digest || !signature || signature->size() != signatureLength)
        return std::nullopt;
    item.version = *version;
    item.releaseNotes = payload.value(QLatin1StringView("notes")).toString().left(maxNotesLength);
    // A relative URL resolves against the feed's own location, so the feed may name a package
    // beside itself.
    item.packageUrl = feedUrl.resolved(QUrl(package.value(QLatin1StringView("url")).toString()));
    // A missing or non-integer size reads as −1 and is rejected below.
    item.packageSize = package.value(QLatin1StringView("size")).toInteger(-1);
    item.packageSha256 = *digest;
    item.packageSignature = *signature;
    const QString scheme = item.packageUrl.scheme();
    if (!item.packageUrl.isValid() || (scheme != u"https" && scheme != u"http") || item.packageUrl.host().isEmpty())
        return std::nullopt;
    if (item.packageSize <= 0 || item.packageSize > UpdateFeed::maxPackageBytes)
        return std::nullopt;
    return item;
}

} // namespace

namespace UpdateFeed {

QString malformedMessage()
{
    return QStringLiteral("The update feed could not be read.");
}

QString badSignatureMessage()
{
    return QStringLiteral("The update feed is not signed with Pellux's key. It was not used.");
}

std::variant<UpdateItem, Failure> parse(
    const QByteArray& body, const UpdateSignatureVerifying& verifier, const QUrl& feedUrl)
{
    // The size limit is checked before any JSON is parsed.
    if (body.size() > maxFeedBytes)
        return Failure { malformedMessage() };
    const auto envelope = objectOf(body);
    const auto payload = envelope ? base64Field(*envelope, QLatin1StringView("feed")) : std::nullopt;
    const auto signature = envelope ? base64Field(*envelope, QLatin1StringView("signature")) : std::nullopt;
    if (!payload || !signature)
        return Failure { malformedMessage() };
    // A wrong signature length or a failed verification gives the signature message; the payload
    // is not parsed as JSON before this passes.
    if (signature->size() != signatureLength || !verifier.verify(*payload, *signature))
        return Failure { badSignatureMessage() };
    const auto fields = objectOf(*payload);
    // A verified payload that is not a JSON object or lacks a required field counts as malformed,
    // not as badly signed.
    const auto item = fields ? itemOf(*fields, feedUrl) : std::nullopt;
    if (!item)
        return Failure { malformedMessage() };
    return *item;
}

} // namespace UpdateFeed
