#pragma once

#include "core/ports/UpdateSignatureVerifying.h"

#include <QByteArray>

#include <memory>

// Ed25519 signatures checked with OpenSSL against one public key.
class OpenSslSignatureVerifier : public UpdateSignatureVerifying {
public:
    // The raw 32-byte key; none for anything else.
    static std::unique_ptr<OpenSslSignatureVerifier> fromRawKey(const QByteArray& publicKey);
    static std::unique_ptr<OpenSslSignatureVerifier> fromHex(const QByteArray& hexKey);

    bool verify(const QByteArray& message, const QByteArray& signature) const override;

private:
    explicit OpenSslSignatureVerifier(QByteArray publicKey);

    QByteArray m_publicKey;
};
