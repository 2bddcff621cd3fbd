/*
 * Runs the date pattern helper once per request, with the locale name and the skeletons as
 * arguments, and expects one pattern line per skeleton back. Each request ends any run before it.
 * A run ends in patternsFound, either with the patterns or with an empty list when the helper
 * fails to start, times out, exits badly, or answers with too many bytes or the wrong line count.
 * end clears m_process first, so any later callback of that process finds none and returns.
 */
#include "HelperDatePatternSource.h"

#include "platform/posix/HelperProgram.h"

#include <QLoggingCategory>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcDatePatterns, "app.pellux.Pellux.clock", QtInfoMsg)

constexpr char helperName[] = "pellux-date-patterns";
// A few short lines; more is not the helper talking.
constexpr qint64 maxAnswerBytes = 4096;

// ICU's name for the locale Qt uses; "C" is passed as it is.
QString localeName(const QLocale& locale)
{
    return locale.language() == QLocale::C ? QStringLiteral("C") : locale.name();
}

} // namespace

HelperDatePatternSource::HelperDatePatternSource(QString helperPath, std::chrono::milliseconds timeout, QObject* parent)
    : DatePatternSource(parent)
    , m_helperPath(std::move(helperPath))
    , m_timeout(timeout)
{
}

HelperDatePatternSource::~HelperDatePatternSource()
{
    end();
}

QString HelperDatePatternSource::findHelper(const QString& installedFolder)
{
    return helperProgramPath(QString::fromLatin1(helperName), installedFolder);
}

void HelperDatePatternSource::requestPatterns(const QLocale& locale, const QStringList& skeletons)
{
    end();
    m_expected = skeletons.size();
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::finished, this, &HelperDatePatternSource::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("could not start %1").arg(m_helperPath));
    });
    // The timer has the process as its context, so it is dropped once the process is deleted. If
    // it fires after end, fail finds no process and does nothing.
    QTimer::singleShot(m_timeout, m_process, [this] { fail(QStringLiteral("the helper did not answer")); });
    m_process->start(m_helperPath, QStringList { localeName(locale) } + skeletons);
}

void HelperDatePatternSource::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!m_process)
        return;
    // One byte past the limit is read so that an overlong answer can be told apart from one of
    // exactly 4096 bytes.
    const QByteArray answer = m_process->read(maxAnswerBytes + 1);
    if (status != QProcess::NormalExit || exitCode != 0 || answer.size() > maxAnswerBytes) {
        fail(QStringLiteral("the helper failed"));
        return;
    }
    QStringList patterns = QString::fromUtf8(answer).split(u'\n');
    // Each line ends with a newline, so the split yields one extra empty string: two skeletons
    // want "p1\np2\n", which gives three parts with the last one empty.
    if (patterns.size() != m_expected + 1 || !patterns.last().isEmpty()) {
        fail(QStringLiteral("the helper's answer has %1 lines for %2 skeletons")
                 .arg(patterns.size() - 1)
                 .arg(m_expected));
        return;
    }
    patterns.removeLast();
    end();
    emit patternsFound(patterns);
}

void HelperDatePatternSource::fail(const QString& why)
{
    if (!m_process)
        return;
    qCWarning(lcDatePatterns).noquote() << "date patterns: " + why + ", plain patterns are used instead";
    end();
    emit patternsFound({});
}

void HelperDatePatternSource::end()
{
    QProcess* process = m_process.data();
    if (!process)
        return;
    m_process = nullptr;
    process->disconnect(this);
    endHelperProcess(process);
}
