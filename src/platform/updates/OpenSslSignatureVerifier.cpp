/*
 * Verifies Ed25519 signatures with OpenSSL against one 32-byte public key. The factories accept
 * only a raw key of exactly that length. verify() builds an EVP key from it on each call and runs
 * one-shot EVP_DigestVerify over the whole message. A wrong signature length or any setup failure
 * gives false.
 */
#include "OpenSslSignatureVerifier.h"

#include <openssl/evp.h>

namespace {

constexpr qsizetype keyLength = 32;
constexpr qsizetype signatureLength = 64;

// Deleters that let unique_ptr free the key and the context on every return path.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::unique_ptr<OpenSslSignatureVerifier> OpenSslSignatureVerifier::fromRawKey(const QByteArray& publicKey)
{
    if (publicKey.size() != keyLength)
        return nullptr;
    return std::unique_ptr<OpenSslSignatureVerifier>(new OpenSslSignatureVerifier(publicKey));
}

std::unique_ptr<OpenSslSignatureVerifier> OpenSslSignatureVerifier::fromHex(const QByteArray& hexKey)
{
    const QByteArray trimmed = hexKey.trimmed();
    // Every character is checked first because QByteArray::fromHex skips invalid ones; 64 hex
    // digits give the 32-byte key.
    const bool allHex = std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return std::isxdigit(uchar(c)); });
    return allHex ? fromRawKey(QByteArray::fromHex(trimmed)) : nullptr;
}

OpenSslSignatureVerifier::OpenSslSignatureVerifier(QByteArray publicKey)
    : m_publicKey(std::move(publicKey))
{
}

bool OpenSslSignatureVerifier::verify(const QByteArray& message, const QByteArray& signature) const
{
    if (signature.size() != signatureLength)
        return false;
    const std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(m_publicKey.constData()), keyLength));
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // No digest is named, as Ed25519 takes none; a failure to build the key or context reads as a
    // bad signature.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only a return of 1 means the signature matches; 0 and error codes are both false.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
               size_t(message.size()))
        == 1;
}
