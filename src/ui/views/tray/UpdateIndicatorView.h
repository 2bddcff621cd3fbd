#pragma once

#include "TrayItemView.h"

#include <QTimer>

class FlyoutBinding;
class UpdaterService;

// The tray's sign that an update waits: a blue arrow in a circle. Resting on it for a moment
// shows a hint with the version found; a click asks the updater for a check the user sees, which
// opens the update window.
class UpdateIndicatorView : public TrayItemView {
    Q_OBJECT
public:
    static constexpr int symbolSize = 18;
    static constexpr int hintDelayMs = 400;
    static const QColor brandBlue;

    UpdateIndicatorView(
        UpdaterService& updater, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent = nullptr);

    bool isHintShown() const;
    // The pointer entered (after the delay, the hint shows) or left (it closes).
    void handleHover(bool hovering);

    QJsonObject state() const override;
    QSize sizeHint() const override;

protected:
    void barChanged() override;
    void paintContent(QPainter& painter) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<QWidget> makeHint() const;

    UpdaterService& m_updater;
    FlyoutSource m_flyouts;
    FlyoutBinding* m_hint;
    QTimer m_hoverTask;
};
