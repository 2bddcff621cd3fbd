#pragma once

#include "ui/views/preferences/PreferencesServices.h"

#include <QObject>

#include <memory>

class PanelWindowing;
class QWidget;

// The settings window: an ordinary window holding the settings view, made at the first request.
// Closing only hides it, so every later request brings back the same window at once.
class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr char title[] = "Pellux Settings";

    SettingsWindowController(const PreferencesServices& services, PanelWindowing& windowing, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Shows the window, restored and in front, where the user is working.
    void showSettings();
    QWidget* window() const { return m_window.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeWindow();

    PreferencesServices m_services;
    PanelWindowing& m_windowing;
    std::unique_ptr<QWidget> m_window;
};
