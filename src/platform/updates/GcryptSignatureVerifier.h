#pragma once

#include "core/ports/UpdateSignatureVerifying.h"

#include <QByteArray>

#include <memory>

// Ed25519 signatures checked with libgcrypt against one public key. libgcrypt rather than OpenSSL:
// Qt already loads it, while libcrypto would stay mapped in the bar for one check a day.
class GcryptSignatureVerifier : public UpdateSignatureVerifying {
public:
    // The raw 32-byte key; none for anything else, or when libgcrypt cannot be set up.
    static std::unique_ptr<GcryptSignatureVerifier> fromRawKey(const QByteArray& publicKey);
    static std::unique_ptr<GcryptSignatureVerifier> fromHex(const QByteArray& hexKey);

    bool verify(const QByteArray& message, const QByteArray& signature) const override;

private:
    explicit GcryptSignatureVerifier(QByteArray publicKey);

    QByteArray m_publicKey;
};
