#include "WiFiView.h"

#include "WiFiPopover.h"
#include "core/features/tray/wifi/WiFiIcon.h"
#include "core/features/tray/wifi/WiFiService.h"

WiFiView::WiFiView(WiFiService& service, Context context, QWidget* parent)
    : TrayItemButton(std::move(context), parent)
    , m_service(service)
    , m_shown(symbol())
{
    connect(&service, &WiFiService::poweredOnChanged, this, &WiFiView::follow);
    connect(&service, &WiFiService::connectedChanged, this, &WiFiView::follow);
    connect(&service, &WiFiService::signalChanged, this, &WiFiView::follow);
    connect(&service, &WiFiService::ssidChanged, this, &WiFiView::follow);
    follow();
}

QString WiFiView::symbol() const
{
    return WiFiIcon::symbol(m_service.isPoweredOn(), m_service.isConnected(), m_service.signal());
}

std::unique_ptr<QWidget> WiFiView::makeFlyout()
{
    return std::make_unique<WiFiPopover>(m_service);
}

void WiFiView::follow()
{
    // The name comes from the air: escaped inside rich text, it is shown as it is, never as markup.
    const QString tooltip = WiFiIcon::tooltip(m_service.isPoweredOn(), m_service.isConnected(), m_service.ssid());
    setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(tooltip.toHtmlEscaped()));
    const QString shown = symbol();
    if (shown == m_shown)
        return;
    m_shown = shown;
    update();
}
