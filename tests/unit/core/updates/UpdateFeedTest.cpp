/*
 * Exercises UpdateFeed::parse on envelopes from the fixture, with feedUrl as the base for relative
 * package addresses. A good feed yields an UpdateItem. Failures carry one of two messages:
 * badSignatureMessage when the envelope's signature does not match its payload under the
 * verifier's key, and malformedMessage for the other rejections listed here. Every case compares
 * the message itself, so a feed must fail in the right category and not merely fail.
 */
#include "core/features/updates/UpdateFeed.h"
#include "UpdateFeedFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace UpdateFeedFixture;

const QUrl feedUrl(QStringLiteral("https://updates.example.org/pellux/feed.json"));

// Every parse verifies with the default fake key; feeds signed with any other key must fail.
std::variant<UpdateItem, UpdateFeed::Failure> parse(const QByteArray& body)
{
    return UpdateFeed::parse(body, FakeSignatureVerifier(), feedUrl);
}

// Changes one field of an otherwise valid package, so each malformed case fails for that field
// alone. Passing QJsonValue() stores a JSON null.
QJsonObject withPackage(const char* field, const QJsonValue& value)
{
    QJsonObject fields = payload();
    QJsonObject package = fields.value("package").toObject();
    package.insert(QLatin1String(field), value);
    fields.insert("package", package);
    return fields;
}

TEST(UpdateFeed, ReadsASignedFeed)
{
    const auto parsed = parse(signedFeed());
    ASSERT_TRUE(std::holds_alternative<UpdateItem>(parsed));
    const UpdateItem& item = std::get<UpdateItem>(parsed);
    // displayVersion keeps the feed's text "2.1", while version compares equal to 2.1.0.
    EXPECT_EQ(item.displayVersion, "2.1");
    EXPECT_TRUE(item.version == *AppVersion::parse(u"2.1.0"));
    EXPECT_EQ(item.releaseNotes, "## What's new\n- Faster bars");
    // A relative package address is the feed's neighbour.
    EXPECT_EQ(item.packageUrl, QUrl("https://updates.example.org/pellux/pellux_2.1_amd64.deb"));
    EXPECT_EQ(item.packageSize, packageBytes.size());
    // packageSha256 holds the raw digest bytes, not the hex text from the feed.
    EXPECT_EQ(item.packageSha256, QCryptographicHash::hash(packageBytes, QCryptographicHash::Sha256));
}

TEST(UpdateFeed, RefusesFeedsNotSignedByTheKey)
{
    const QByteArray bytes = QJsonDocument(payload()).toJson();
    QByteArray tampered = bytes;
    // The version text in the payload is changed after the signature was made over the original
    // bytes.
    tampered.replace("2.1", "9.9");
    struct Case {
        const char* name;
        QByteArray body;
    };
    const Case cases[] = {
        { "payload changed after signing", envelope(tampered, FakeSignatureVerifier().sign(bytes)) },
        { "signed with another key", signedFeed(payload(), FakeSignatureVerifier("someone else")) },
        { "signature of another length", envelope(bytes, QByteArray(63, 'x')) },
        { "empty signature", envelope(bytes, {}) },
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.body);
        ASSERT_TRUE(std::holds_alternative<UpdateFeed::Failure>(parsed)) << c.name;
        EXPECT_EQ(std::get<UpdateFeed::Failure>(parsed).message, UpdateFeed::badSignatureMessage()) << c.name;
    }
}

TEST(UpdateFeed, RefusesMalformedFeeds)
{
    const auto signedBytes
        = [](const QByteArray& bytes) { return envelope(bytes, FakeSignatureVerifier().sign(bytes)); };
    QJsonObject noVersion = payload();
    noVersion.remove("version");
    struct Case {
        const char* name;
        QByteArray body;
    };
    // A missing envelope signature or a feed field that is not base64 counts as malformed, not as
    // a bad signature. The size limit is passed as a double because JSON numbers are doubles. A
    // file address and an ftp address are both refused as package locations.
    const Case cases[] = {
        { "not JSON", "<html>502 Bad Gateway</html>" },
        { "truncated JSON", signedFeed().left(40) },
        { "a JSON list", "[]" },
        { "no signature", R"({"feed": "e30="})" },
        { "feed not base64", R"({"feed": "***", "signature": "AAAA"})" },
        { "signed payload not JSON", signedBytes("version 2.1") },
        { "no version", signedFeed(noVersion) },
        { "version not a version", signedFeed(payload("latest")) },
        { "digest too short", signedFeed(withPackage("sha256", "abcd")) },
        { "digest not hex", signedFeed(withPackage("sha256", QString(64, u'z'))) },
        { "package signature not base64", signedFeed(withPackage("signature", "***")) },
        { "package signature too short", signedFeed(withPackage("signature", "AAAA")) },
        { "no package size", signedFeed(withPackage("size", QJsonValue())) },
        { "empty package", signedFeed(withPackage("size", 0)) },
        { "package larger than allowed", signedFeed(withPackage("size", double(UpdateFeed::maxPackageBytes + 1))) },
        { "package from a local file", signedFeed(withPackage("url", "file:///etc/shadow")) },
        { "package over ftp", signedFeed(withPackage("url", "ftp://example.org/pellux.deb")) },
        { "larger than a feed may be", QByteArray(UpdateFeed::maxFeedBytes + 1, ' ') },
    };
    for (const Case& c : cases) {
        const auto parsed = parse(c.body);
        ASSERT_TRUE(std::holds_alternative<UpdateFeed::Failure>(parsed)) << c.name;
        EXPECT_EQ(std::get<UpdateFeed::Failure>(parsed).message, UpdateFeed::malformedMessage()) << c.name;
    }
}

} // namespace
