/*
 * Verifies Ed25519 signatures with libgcrypt against one 32-byte public key. The factories check
 * the key's length and set libgcrypt up once per process; verify() builds three S-expressions (the
 * key, the signature split into r and s, and the message flagged for EdDSA with SHA-512) and hands
 * them to gcry_pk_verify. A wrong signature length, any failed build or a failed check gives
 * false.
 */
#include "GcryptSignatureVerifier.h"

#include <gcrypt.h>

namespace {

constexpr qsizetype keyLength = 32;
constexpr qsizetype signatureLength = 64;

// Lets unique_ptr release an S-expression with gcry_sexp_release.
struct SexpFree {
    void operator()(gcry_sexp_t sexp) const { gcry_sexp_release(sexp); }
};
using Sexp = std::unique_ptr<std::remove_pointer_t<gcry_sexp_t>, SexpFree>;

// Another library in the process may have set libgcrypt up already; checking the version is what
// sets it up otherwise, and it is safe to repeat.
bool libraryReady()
{
    // A function-local static: the setup runs once, even with concurrent callers, and its result
    // is reused.
    static const bool ready = [] {
        if (!gcry_check_version(GCRYPT_VERSION))
            return false;
        // Secure memory is switched off and initialization finished only when no one in the
        // process has finished it already.
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        return true;
    }();
    return ready;
}

Sexp build(const char* format, auto... arguments)
{
    gcry_sexp_t sexp = nullptr;
    // A non-zero error code gives a null Sexp, which verify() takes as failure.
    if (gcry_sexp_build(&sexp, nullptr, format, arguments...) != 0)
        return nullptr;
    return Sexp(sexp);
}

} // namespace

std::unique_ptr<GcryptSignatureVerifier> GcryptSignatureVerifier::fromRawKey(const QByteArray& publicKey)
{
    if (publicKey.size() != keyLength || !libraryReady())
        return nullptr;
    return std::unique_ptr<GcryptSignatureVerifier>(new GcryptSignatureVerifier(publicKey));
}

std::unique_ptr<GcryptSignatureVerifier> GcryptSignatureVerifier::fromHex(const QByteArray& hexKey)
{
    const QByteArray trimmed = hexKey.trimmed();
    // Every character is checked first because QByteArray::fromHex skips invalid ones instead of
    // failing; 64 hex digits give the 32-byte key.
    const bool allHex = std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return std::isxdigit(uchar(c)); });
    return allHex ? fromRawKey(QByteArray::fromHex(trimmed)) : nullptr;
}

GcryptSignatureVerifier::GcryptSignatureVerifier(QByteArray publicKey)
    : m_publicKey(std::move(publicKey))
{
}

bool GcryptSignatureVerifier::verify(const QByteArray& message, const QByteArray& signature) const
{
    if (signature.size() != signatureLength)
        return false;
    const Sexp key
        = build("(public-key (ecc (curve Ed25519) (flags eddsa) (q %b)))", int(keyLength), m_publicKey.constData());
    // The 64 signature bytes are two 32-byte halves, r then s.
    const Sexp signed_ = build("(sig-val (eddsa (r %b) (s %b)))", int(signatureLength / 2), signature.constData(),
        int(signatureLength / 2), signature.constData() + signatureLength / 2);
    // An empty message still hands %b a valid pointer, with length 0.
    const Sexp data = build("(data (flags eddsa) (hash-algo sha512) (value %b))", int(message.size()),
        message.isEmpty() ? "" : message.constData());
    // gcry_pk_verify returns 0 only when the signature matches.
    return key && signed_ && data && gcry_pk_verify(signed_.get(), data.get(), key.get()) == 0;
}
