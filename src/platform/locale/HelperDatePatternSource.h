#pragma once

#include "core/ports/DatePatternSource.h"

#include <QPointer>
#include <QProcess>

#include <chrono>

// Asks Pellux's date pattern helper, a process of its own, for the patterns: ICU's generator pages
// in some 4 MiB of code and data that would otherwise stay in the bar for a handful of strings.
class HelperDatePatternSource : public DatePatternSource {
    Q_OBJECT
public:
    // The helper answers in milliseconds; one that takes `timeout` is stuck.
    explicit HelperDatePatternSource(
        QString helperPath, std::chrono::milliseconds timeout = std::chrono::seconds(5), QObject* parent = nullptr);
    ~HelperDatePatternSource() override;

    static QString findHelper(const QString& installedFolder);

    void requestPatterns(const QLocale& locale, const QStringList& skeletons) override;

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void fail(const QString& why);
    void end();

    QString m_helperPath;
    std::chrono::milliseconds m_timeout;
    QPointer<QProcess> m_process;
    qsizetype m_expected = 0;
};
