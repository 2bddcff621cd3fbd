#pragma once

#include "TrayItemView.h"
#include "core/features/tray/battery/BatteryState.h"

class BatteryService;

// The tray's battery: a glyph of the charge with a bolt over it while on mains power, and the
// percentage below. Informational: it opens nothing.
class BatteryView : public TrayItemView {
    Q_OBJECT
public:
    BatteryView(BatteryService& battery, PreferencesStore& preferences, QWidget* parent = nullptr);

    // What it shows; nothing while the service has no state (the tray hides it then).
    std::optional<BatteryState> shownState() const { return m_state; }
    QString percentText() const;

    QJsonObject state() const override;
    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    void showState();
    void paintBolt(QPainter& painter, const QRect& glyph);

    BatteryService& m_battery;
    std::optional<BatteryState> m_state;
    QFont m_percentFont;
};
