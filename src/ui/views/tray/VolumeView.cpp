#include "VolumeView.h"

#include "VolumePopover.h"
#include "core/features/tray/volume/VolumeIcon.h"
#include "core/features/tray/volume/VolumeService.h"

VolumeView::VolumeView(VolumeService& service, Context context, QWidget* parent)
    : TrayItemButton(std::move(context), parent)
    , m_service(service)
    , m_shown(symbol())
{
    setToolTip(QStringLiteral("Volume"));
    connect(&service, &VolumeService::volumeChanged, this, &VolumeView::follow);
    connect(&service, &VolumeService::mutedChanged, this, &VolumeView::follow);
    connect(&service, &VolumeService::hasVolumeControlChanged, this, &VolumeView::follow);
}

QString VolumeView::symbol() const
{
    if (!m_service.hasVolumeControl())
        return VolumeIcon::unavailableSymbol();
    return VolumeIcon::symbol(m_service.volume(), m_service.isMuted());
}

bool VolumeView::isDimmed() const
{
    return !m_service.hasVolumeControl();
}

std::unique_ptr<QWidget> VolumeView::makeFlyout()
{
    return std::make_unique<VolumePopover>(m_service);
}

// Only a new symbol is worth a repaint; a level moving within one is not seen on the bar.
void VolumeView::follow()
{
    const QString shown = symbol();
    if (shown == m_shown)
        return;
    m_shown = shown;
    update();
}
