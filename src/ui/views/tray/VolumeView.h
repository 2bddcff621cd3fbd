#pragma once

#include "TrayItemButton.h"

class VolumeService;

// The tray's speaker: the level and mute state of the default output, or a plain, faint speaker
// while no sound server answers. Its flyout is the VolumePopover.
class VolumeView : public TrayItemButton {
    Q_OBJECT
public:
    VolumeView(VolumeService& service, PreferencesStore& preferences, FlyoutSource flyouts, QWidget* parent = nullptr);

    QString symbol() const override;
    QJsonObject state() const override;

protected:
    std::unique_ptr<QWidget> makeFlyout() override;
    bool isDimmed() const override;

private:
    void follow();

    VolumeService& m_service;
    QString m_shown;
};
