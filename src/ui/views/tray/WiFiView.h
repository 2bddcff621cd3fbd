#pragma once

#include "TrayItemButton.h"

class WiFiService;

// The tray's Wi-Fi item: off, not joined, or the strength of the network joined, with its name as
// the tooltip. Its flyout is the WiFiPopover.
class WiFiView : public TrayItemButton {
    Q_OBJECT
public:
    WiFiView(WiFiService& service, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent = nullptr);

    QString symbol() const override;
    QJsonObject state() const override;

protected:
    std::unique_ptr<QWidget> makeFlyout() override;

private:
    void follow();

    WiFiService& m_service;
    QString m_shown;
};
