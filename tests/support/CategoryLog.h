/*
 * Collects the messages of one logging category by installing a process-wide Qt message handler,
 * and puts the previous handler back when destroyed. Category, handler and lines are static,
 * shared by every instance and guarded by one mutex for messages from other threads.
 */
#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// The messages of one log category while it lives, each as "error MESSAGE" or "other MESSAGE";
// collected from any thread.
class CategoryLog {
public:
    explicit CategoryLog(const char* category)
    {
        s_category = QLatin1String(category);
        s_previous = qInstallMessageHandler(&CategoryLog::handle);
    }
    ~CategoryLog()
    {
        qInstallMessageHandler(s_previous);
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
    }
    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Messages of other categories are dropped here and not passed on to the previous handler.
        if (QLatin1String(context.category) != s_category)
            return;
        QMutexLocker lock(&s_mutex);
        // Only QtCriticalMsg becomes "error"; warnings, info and debug all become "other".
        s_lines.append(QStringLiteral("%1 %2").arg(type == QtCriticalMsg ? "error" : "other", message));
    }

    static inline QString s_category;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
};
