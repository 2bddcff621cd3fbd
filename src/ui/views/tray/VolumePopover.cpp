/*
 * Builds the volume flyout and keeps it in step with the VolumeService. Clicks, slider moves and
 * menu choices go straight to the service. The service's change signals call back into showLevel
 * or showDevices, which reread everything they draw from the service rather than from the signal's
 * arguments. Both show functions run once at the end of the constructor, so the first frame
 * already matches the service.
 */
#include "VolumePopover.h"

#include "LevelSlider.h"
#include "core/features/tray/volume/VolumeIcon.h"
#include "core/features/tray/volume/VolumeService.h"
#include "ui/views/common/Divider.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SecondaryText.h"
#include "ui/views/common/SymbolButton.h"

#include <QBoxLayout>
#include <QComboBox>

namespace {

constexpr int padding = 14;
constexpr int spacing = 12;
constexpr int muteSymbolSize = 18;
constexpr int mutePadding = 3;

} // namespace

VolumePopover::VolumePopover(VolumeService& service, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_mute(new SymbolButton(QString(), muteSymbolSize, mutePadding))
    , m_level(new LevelSlider)
    , m_unavailable(new PlainTextLabel(QStringLiteral("No sound server is running.")))
    , m_divider(new Divider(Qt::Horizontal))
    , m_output(new QComboBox)
{
    setFixedWidth(width);
    m_mute->setObjectName(QStringLiteral("mute"));
    m_level->setObjectName(QStringLiteral("level"));
    m_output->setObjectName(QStringLiteral("output"));
    m_output->setAccessibleName(QStringLiteral("Output"));
    new SecondaryText(this, { m_unavailable });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(m_mute, 0, Qt::AlignVCenter);
    row->addWidget(m_level, 1, Qt::AlignVCenter);
    column->addLayout(row);
    column->addWidget(m_unavailable);
    column->addWidget(m_divider);
    column->addWidget(m_output);

    // Mute toggles from the service's current state, not from the button's, so the button keeps no
    // muted flag of its own.
    connect(m_mute, &QAbstractButton::clicked, this, [this] { m_service.setMuted(!m_service.isMuted()); });
    connect(m_level, &LevelSlider::levelMoved, this, [this](double level) { m_service.setVolume(level); });
    // Each menu entry carries its device id as item data, set in showDevices, and the id is read
    // back here as an unsigned number.
    connect(m_output, &QComboBox::activated, this,
        [this](int index) { m_service.selectDevice(m_output->itemData(index).toUInt()); });
    connect(&service, &VolumeService::volumeChanged, this, &VolumePopover::showLevel);
    connect(&service, &VolumeService::mutedChanged, this, &VolumePopover::showLevel);
    connect(&service, &VolumeService::hasVolumeControlChanged, this, &VolumePopover::showLevel);
    connect(&service, &VolumeService::availableChanged, this, &VolumePopover::showLevel);
    connect(&service, &VolumeService::devicesChanged, this, &VolumePopover::showDevices);
    // A refused choice goes back to the device the system reports.
    connect(&service, &VolumeService::currentDeviceChanged, this, &VolumePopover::showDevices);
    showLevel();
    showDevices();
}

void VolumePopover::showLevel()
{
    const bool muted = m_service.isMuted();
    m_mute->setSymbol(
        m_service.hasVolumeControl() ? VolumeIcon::symbol(m_service.volume(), muted) : VolumeIcon::unavailableSymbol());
    m_mute->setToolTip(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
    m_mute->setEnabled(m_service.hasVolumeControl());
    m_level->setEnabled(m_service.hasVolumeControl());
    // Without volume control the slider is disabled and parked at 0.0 rather than showing a value
    // the service cannot back.
    m_level->showLevel(m_service.hasVolumeControl() ? m_service.volume() : 0.0);
    m_unavailable->setVisible(!m_service.isAvailable());
}

void VolumePopover::showDevices()
{
    const QList<AudioDevice> devices = m_service.devices();
    // The divider and menu appear only with two or more devices; with zero or one there is nothing
    // to choose.
    const bool several = devices.size() >= 2;
    m_divider->setVisible(several);
    m_output->setVisible(several);
    // The combo box's signals are blocked for the rest of this function, so clearing, refilling
    // and setting the index emit nothing from it.
    const QSignalBlocker quiet(m_output);
    m_output->clear();
    for (const AudioDevice& device : devices)
        m_output->addItem(device.name, device.id);
    // When the current device id is not among the items, findData gives -1 and the menu shows no
    // selection.
    m_output->setCurrentIndex(m_output->findData(m_service.currentDeviceID()));
}
