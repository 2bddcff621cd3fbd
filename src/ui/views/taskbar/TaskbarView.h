#pragma once

#include "AppStripView.h"
#include "BarEnvironment.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppActionsService;
class PreferencesStore;
class QBoxLayout;
class ShowDesktopStrip;
class StartButton;
class TaskbarViewModel;
class TrayView;

// The arrangement of one bar: the Start button where the settings put it, the application strip,
// the tray and the show-desktop strip. It tells the model how much length the application buttons
// may use.
class TaskbarView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> startButtonTapped;
        std::function<void()> showDesktop;
        AppStripView::Actions apps;
    };

    TaskbarView(TaskbarViewModel& model, AppActionsService& apps, PreferencesStore& preferences, Actions actions,
        QWidget* parent = nullptr);

    AppStripView* appStrip() const { return m_apps; }
    TrayView* tray() const { return m_tray; }
    StartButton* startButton() const;
    ShowDesktopStrip* showDesktopStrip() const;
    // The buttons in bar order, for those who report what the bar shows.
    QList<AppIconView*> appButtons() const { return m_apps->appButtons(); }
    // The length of the Start button and the tray together.
    int reservedLength() const;
    // What the model is told is left for application buttons, given the bar's length.
    static double availableLength(double barLength, int reserved, bool hasLabel, bool showDesktopStrip);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void arrange();
    void updateLength();
    StartButton* makeStartButton(MenuButtonPlacement placement, bool vertical);
    void clearRow();

    TaskbarViewModel& m_model;
    PreferencesStore& m_preferences;
    Actions m_actions;
    QBoxLayout* m_outer;
    QBoxLayout* m_row = nullptr;
    AppStripView* m_apps;
    TrayView* m_tray;
    QPointer<StartButton> m_startButton;
    QPointer<ShowDesktopStrip> m_showDesktop;
};
