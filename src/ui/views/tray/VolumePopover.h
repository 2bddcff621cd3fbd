#pragma once

#include <QWidget>

class LevelSlider;
class PlainTextLabel;
class Divider;
class QComboBox;
class SymbolButton;
class VolumeService;

// The volume flyout: a mute button and the level slider, and, when there are several output
// devices, a menu that makes one of them the default. Its controls are named ("mute", "level",
// "output") for those who report what it shows.
class VolumePopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 260;

    explicit VolumePopover(VolumeService& service, QWidget* parent = nullptr);

private:
    void showLevel();
    void showDevices();

    VolumeService& m_service;
    SymbolButton* m_mute;
    LevelSlider* m_level;
    PlainTextLabel* m_unavailable;
    Divider* m_divider;
    QComboBox* m_output;
};
