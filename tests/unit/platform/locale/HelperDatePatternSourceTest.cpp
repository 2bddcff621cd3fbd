/*
 * Exercises HelperDatePatternSource, which asks an external helper program for a locale's date
 * patterns, one per skeleton, and reports them through patternsFound. found() makes one request
 * and insists on exactly one answer. The broken-helper cases expect that answer to be an empty
 * list rather than no signal, and a new request is expected to replace an unanswered one.
 */
#include "platform/locale/HelperDatePatternSource.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Skeletons sent with every request; the patterns come back in this order.
const QStringList skeletons { "EEEdMMM", "dMMM", "LLLLyyyy" };

// What the source finds for `locale` with the helper at `helper`.
QStringList found(HelperDatePatternSource& source, const QLocale& locale = QLocale("de_DE"))
{
    QSignalSpy answers(&source, &DatePatternSource::patternsFound);
    source.requestPatterns(locale, skeletons);
    EXPECT_TRUE(answers.wait(5'000));
    EXPECT_EQ(answers.size(), 1);
    // Without an answer the comparisons see "no answer", which matches no expected list.
    return answers.isEmpty() ? QStringList { "no answer" } : answers.first().first().toStringList();
}

TEST(HelperDatePatternSourceTest, TheHelperGivesTheLocalesPatterns)
{
    HelperDatePatternSource source(QStringLiteral(PELLUX_DATE_PATTERNS_HELPER));
    EXPECT_EQ(found(source), (QStringList { "EEE, d. MMM", "d. MMM", "MMMM yyyy" }));
    EXPECT_EQ(found(source, QLocale("ja_JP")), (QStringList { "M月d日(EEE)", "M月d日", "yyyy年M月" }));
    EXPECT_EQ(found(source, QLocale::c()).size(), 3);
}

// A helper that is a script standing in for a broken or stuck one.
class BrokenHelperTest : public ::testing::Test {
protected:
    QString helper(const QByteArray& body)
    {
        const QString path = m_dir.filePath(QStringLiteral("helper"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        // A shell script that only its owner may read and run.
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(BrokenHelperTest, AnythingButOneLinePerSkeletonFindsNothing)
{
    // Too few lines, too many, a last line without newline, the right lines with a failing exit,
    // death by signal, a flood without any newline, and a hang past the timeout.
    const QByteArray bodies[] = {
        "printf 'a\\nb\\n'",
        "printf 'a\\nb\\nc\\nd\\n'",
        "printf 'a\\nb\\nc'",
        "printf 'a\\nb\\nc\\n'; exit 3",
        "kill -9 $$",
        "head -c 100000 /dev/zero | tr '\\0' 'd'",
        "exec sleep 30",
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        // 300 ms keeps the hanging helper well inside found's five-second wait.
        HelperDatePatternSource source(helper(body), 300ms);
        EXPECT_EQ(found(source), QStringList());
    }
}

TEST(HelperDatePatternSourceTest, AMissingHelperFindsNothing)
{
    HelperDatePatternSource source(QStringLiteral("/nonexistent/pellux-date-patterns"));
    EXPECT_EQ(found(source), QStringList());
}

TEST(HelperDatePatternSourceTest, ARequestEndsTheOneBefore)
{
    HelperDatePatternSource source(QStringLiteral(PELLUX_DATE_PATTERNS_HELPER));
    QSignalSpy answers(&source, &DatePatternSource::patternsFound);
    source.requestPatterns(QLocale("en_US"), skeletons);
    source.requestPatterns(QLocale("de_DE"), skeletons);
    ASSERT_TRUE(answers.wait(5'000));
    // Room for a late answer to the en_US request; the German first pattern shows which request
    // was answered.
    QTest::qWait(100);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().first().toStringList().first(), "EEE, d. MMM");
}

} // namespace
