#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QPointer>

class AppDelegate;

// Pellux's control interface on the session bus, for the `pellux` command and users' scripts.
class ControlInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.pellux.Pellux")
public:
    static constexpr char serviceName[] = "app.pellux.Pellux";
    static constexpr char objectPath[] = "/app/pellux/Pellux";

    explicit ControlInterface(AppDelegate* delegate, QObject* parent = nullptr);

public slots:
    QString State() const;
    // Changes a setting while Pellux runs, given in its stored form; false, with the setting unchanged,
    // for an unknown key or a value of another kind than the setting takes. Over the bus, true comes
    // once the change has been written to the settings file.
    bool SetPreference(const QString& key, const QDBusVariant& value);
    // The windows of the application that owns `pid`, as JSON: id, title, state, frame.
    QString Windows(int pid) const;
    // Shows the desktop, or brings back what showing it minimized.
    void ShowDesktop();
    // Opens the Start menu on the primary monitor, or closes it; for a key bound in another program.
    void ToggleStartMenu();
    // Opens the settings window, or brings it to the front.
    void Settings();
    // Checks for updates as "Check for Updates" does: the update window shows the result.
    void CheckForUpdates();
    void Quit();
    void Restart();

private:
    QPointer<AppDelegate> m_delegate;
};
