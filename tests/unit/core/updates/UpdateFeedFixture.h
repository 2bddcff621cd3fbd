/*
 * Builds update feeds in the two layers the parser reads. The inner layer is a JSON payload whose
 * package entry carries the size and SHA-256 of packageBytes and a fake signature over that
 * digest. The outer layer is an envelope holding the serialized payload and a signature over
 * exactly those bytes, both base64. The defaults give a feed that parses; tests change fields or
 * pass another key to build failing ones.
 */
#pragma once

#include "fakes/FakeSignatureVerifier.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

// Signed feeds as a server would publish them, made with a fake key.
namespace UpdateFeedFixture {

// A download must match these bytes, because the payload's size and sha256 are derived from them.
inline const QByteArray packageBytes = QByteArrayLiteral("!<arch>\npellux package bytes");

inline QJsonObject payload(const QString& version = QStringLiteral("2.1"))
{
    const QByteArray digest = QCryptographicHash::hash(packageBytes, QCryptographicHash::Sha256);
    return {
        { "version", version },
        { "notes", "## What's new\n- Faster bars" },
        { "package",
            QJsonObject { { "url", "pellux_2.1_amd64.deb" }, { "size", packageBytes.size() },
                { "sha256", QString::fromLatin1(digest.toHex()) },
                { "signature", QString::fromLatin1(FakeSignatureVerifier().sign(digest).toBase64()) } } },
    };
}

// The signature is taken as given, so a test can pair any payload bytes with any signature.
inline QByteArray envelope(const QByteArray& payloadBytes, const QByteArray& signature)
{
    return QJsonDocument(QJsonObject { { "feed", QString::fromLatin1(payloadBytes.toBase64()) },
                             { "signature", QString::fromLatin1(signature.toBase64()) } })
        .toJson();
}

inline QByteArray signedFeed(
    const QJsonObject& fields = payload(), const FakeSignatureVerifier& key = FakeSignatureVerifier())
{
    // The exact serialized bytes are signed and then placed in the envelope, so any change to them
    // after signing breaks the match.
    const QByteArray bytes = QJsonDocument(fields).toJson();
    return envelope(bytes, key.sign(bytes));
}

} // namespace UpdateFeedFixture
