#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class PrivacyPermissions;

// Whether the desktop lets Pellux drive other windows and show their pictures, watched every two
// seconds while someone is interested, and whether Pellux should start again once it has quit.
// Where the desktop has no settings pane for these (X11), opening one does nothing.
class PermissionsService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool accessibilityTrusted READ accessibilityTrusted NOTIFY accessibilityTrustedChanged)
    Q_PROPERTY(bool screenRecordingGranted READ screenRecordingGranted NOTIFY screenRecordingGrantedChanged)
public:
    static constexpr int pollIntervalMs = 2'000;

    explicit PermissionsService(std::shared_ptr<const PrivacyPermissions> source, QObject* parent = nullptr);

    bool accessibilityTrusted() const { return m_accessibilityTrusted; }
    bool screenRecordingGranted() const { return m_screenRecordingGranted; }
    bool isPolling() const { return m_pollTimer.isActive(); }
    bool relaunchAfterQuitArmed() const { return m_relaunchAfterQuitArmed; }

    void refresh();
    // A second call restarts the one poll; answers that cannot change are not polled.
    void startPolling();
    void stopPolling();
    void promptForAccessibility() { }
    void openAccessibilitySettings() { }
    void openScreenRecordingSettings() { }
    void armRelaunchAfterQuit() { m_relaunchAfterQuitArmed = true; }

signals:
    void accessibilityTrustedChanged(bool trusted);
    void screenRecordingGrantedChanged(bool granted);

private:
    std::shared_ptr<const PrivacyPermissions> m_source;
    bool m_accessibilityTrusted;
    bool m_screenRecordingGranted;
    bool m_relaunchAfterQuitArmed = false;
    QTimer m_pollTimer;
};
