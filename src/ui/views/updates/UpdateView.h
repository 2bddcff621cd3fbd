#pragma once

#include "core/features/updates/UpdateChoice.h"

#include <QJsonObject>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class ReleaseNotesView;
struct UpdateItem;

// The update window's content: one step of an update at a time, each with its own buttons.
class UpdateView : public QWidget {
    Q_OBJECT
public:
    explicit UpdateView(QWidget* parent = nullptr);

    void showChecking();
    void showUpdateFound(const UpdateItem& item, const QString& currentVersion);
    void showUpToDate(const QString& currentVersion);
    void showFailure(const QString& message);
    void showDownloading(qint64 received, qint64 total);
    void showInstalling();
    void showInstalled(const QString& version);

    // What it shows, for `pellux state`.
    QJsonObject state() const;

signals:
    void chosen(UpdateChoice choice);
    // OK, or Cancel of a check or download.
    void closeRequested();
    // The installed update should take over now.
    void restartRequested();

private:
    void showStep(const QString& step, const QString& title, const QString& message);
    void showButtons(const QList<QPushButton*>& shown);

    QString m_step;
    QLabel* m_title;
    QLabel* m_message;
    ReleaseNotesView* m_notes;
    QProgressBar* m_progress;
    QPushButton* m_skip;
    QPushButton* m_later;
    QPushButton* m_install;
    QPushButton* m_close;
    QPushButton* m_restart;
};
