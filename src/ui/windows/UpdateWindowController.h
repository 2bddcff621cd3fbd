#pragma once

#include "core/features/updates/UpdateUserDriver.h"

#include <QJsonObject>
#include <QObject>

#include <memory>

class PanelWindowing;
class QWidget;
class UpdateView;
class Updater;

// The update window: an ordinary window made at its first use, showing what the updater says and
// taking the user's answers back to it. Closing it is the same as Cancel or "Remind Me Later".
class UpdateWindowController : public QObject, public UpdateUserDriver {
    Q_OBJECT
public:
    static constexpr char title[] = "Software Update";

    UpdateWindowController(Updater& updater, PanelWindowing& windowing, QObject* parent = nullptr);
    ~UpdateWindowController() override;

    void showChecking() override;
    void showUpdateFound(const UpdateItem& item, const QString& currentVersion) override;
    void showUpToDate(const QString& currentVersion) override;
    void showFailure(const QString& message) override;
    void showDownloading(qint64 received, qint64 total) override;
    void showInstalling() override;
    void showInstalled(const QString& version) override;
    void dismiss() override;

    QWidget* window() const { return m_window.get(); }
    // What the window shows; empty while it is closed.
    QJsonObject state() const;

signals:
    // The user chose to start the installed version now.
    void restartRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UpdateView& present();
    void closeByUser();

    Updater& m_updater;
    PanelWindowing& m_windowing;
    std::unique_ptr<QWidget> m_window;
    UpdateView* m_view = nullptr;
};
