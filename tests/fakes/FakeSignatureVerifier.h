#pragma once

#include "core/ports/UpdateSignatureVerifying.h"

#include <QCryptographicHash>

// A stand-in for a key pair: a signature is the SHA-512 of the key and the message, so only the
// same key makes one that verifies, and any change of the message breaks it.
class FakeSignatureVerifier : public UpdateSignatureVerifying {
public:
    explicit FakeSignatureVerifier(QByteArray key = "pellux-test-key")
        : m_key(std::move(key))
    {
    }

    QByteArray sign(const QByteArray& message) const
    {
        return QCryptographicHash::hash(m_key + message, QCryptographicHash::Sha512);
    }
    bool verify(const QByteArray& message, const QByteArray& signature) const override
    {
        return signature == sign(message);
    }

private:
    QByteArray m_key;
};
