/*
 * Checks GcryptSignatureVerifier against Ed25519 keys and signatures made by OpenSSL, so the two
 * implementations must agree. A signature verifies only for the exact message and the key that
 * signed it. Keys of the wrong length or with non-hex digits build no verifier.
 */
#include "platform/updates/GcryptSignatureVerifier.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

namespace {

// A fresh Ed25519 key pair for each test, made and used for signing with OpenSSL: the verifier must
// agree with another implementation.
class KeyPair {
public:
    KeyPair()
    {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &m_key);
        EVP_PKEY_CTX_free(context);
    }
    ~KeyPair() { EVP_PKEY_free(m_key); }

    QByteArray publicKey() const
    {
        // Ed25519 public keys are 32 bytes and signatures 64, so both buffers are sized up front.
        QByteArray raw(32, '\0');
        size_t length = size_t(raw.size());
        EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(raw.data()), &length);
        return raw;
    }
    QByteArray sign(const QByteArray& message) const
    {
        QByteArray signature(64, '\0');
        size_t length = size_t(signature.size());
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
            reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    EVP_PKEY* m_key = nullptr;
};

TEST(GcryptSignatureVerifier, AcceptsOnlyTheKeysSignatureOfTheSameMessage)
{
    const KeyPair key;
    const KeyPair otherKey;
    const QByteArray message = R"({"version": "2.1"})";
    QByteArray tamperedMessage = message;
    // Index 13 holds the first digit of the version, so the message becomes {"version": "9.1"}.
    tamperedMessage[13] = '9';
    QByteArray tamperedSignature = key.sign(message);
    // Flips the lowest bit of byte 10 of an otherwise valid signature.
    tamperedSignature[10] = char(tamperedSignature[10] ^ 0x01);
    const auto verifier = GcryptSignatureVerifier::fromRawKey(key.publicKey());
    ASSERT_TRUE(verifier);

    struct Case {
        const char* name;
        QByteArray message;
        QByteArray signature;
        bool valid;
    };
    // An empty message signs and verifies like any other. A 63-byte signature or an empty one must
    // be rejected.
    const Case cases[] = {
        { "valid", message, key.sign(message), true },
        { "empty message, valid", {}, key.sign({}), true },
        { "tampered message", tamperedMessage, key.sign(message), false },
        { "tampered signature", message, tamperedSignature, false },
        { "signed with another key", message, otherKey.sign(message), false },
        { "signature cut short", message, key.sign(message).left(63), false },
        { "no signature", message, {}, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(verifier->verify(c.message, c.signature), c.valid) << c.name;
}

TEST(GcryptSignatureVerifier, ReadsTheBuildsHexKeyAndRefusesAnythingElse)
{
    const KeyPair key;
    const QByteArray message = "package digest";
    const auto fromHex = GcryptSignatureVerifier::fromHex(key.publicKey().toHex());
    ASSERT_TRUE(fromHex);
    EXPECT_TRUE(fromHex->verify(message, key.sign(message)));

    // Refused inputs are: empty input, two bytes of hex, 64 non-hex characters, and a valid key
    // with one extra byte, 66 digits in all.
    for (const QByteArray& bad :
        { QByteArray(), QByteArray("abcd"), QByteArray(64, 'z'), key.publicKey().toHex() + "00" })
        EXPECT_FALSE(GcryptSignatureVerifier::fromHex(bad)) << bad.constData();
    // 31 raw bytes, one short of a key, are refused as well.
    EXPECT_FALSE(GcryptSignatureVerifier::fromRawKey(QByteArray(31, 'k')));
}

} // namespace
