#pragma once

#include "UpdateItem.h"

#include <QString>

#include <variant>

class UpdateSignatureVerifying;

// The signed update feed: a JSON object {"feed": base64 payload, "signature": base64 Ed25519
// signature of the payload's bytes}. The payload is a JSON object:
//   {"version": "2.1", "notes": "markdown",
//    "package": {"url": "...", "size": bytes, "sha256": "hex", "signature": "base64"}}
// where the package's signature signs its raw SHA-256 digest. Nothing of the payload is read
// before its signature has been checked.
namespace UpdateFeed {

// Larger answers are refused before they are read.
inline constexpr qint64 maxFeedBytes = 1 << 20;
inline constexpr qint64 maxPackageBytes = qint64(512) << 20;

// A sentence for the user.
struct Failure {
    QString message;
    bool operator==(const Failure&) const = default;
};

QString malformedMessage();
QString badSignatureMessage();

// Package addresses are resolved against `feedUrl`.
std::variant<UpdateItem, Failure> parse(
    const QByteArray& body, const UpdateSignatureVerifying& verifier, const QUrl& feedUrl);

} // namespace UpdateFeed
