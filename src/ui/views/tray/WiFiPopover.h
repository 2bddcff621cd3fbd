#pragma once

#include "core/features/tray/wifi/WiFiJoin.h"
#include "core/features/tray/wifi/WiFiNetwork.h"

#include <QHash>
#include <QWidget>

#include <optional>

class BusyIndicator;
class FlyoutScrollView;
class PlainTextLabel;
class QPushButton;
class QVBoxLayout;
class SymbolButton;
class WiFiNetworkRow;
class WiFiService;

// The Wi-Fi flyout: the network joined with a way to leave it, and the networks nearby, strongest
// first. A click joins an open or saved network at once and opens a password form for any other
// secured one; a refused password says so below the form, which stays. Showing it starts a scan.
// Its controls are named ("rescan", "disconnect", "network" rows) for those who report it.
class WiFiPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 280;
    static constexpr int listMaxHeight = 220;

    explicit WiFiPopover(WiFiService& service, QWidget* parent = nullptr);

    // In the order shown.
    QList<WiFiNetworkRow*> rows() const;
    // "Scanning…" or "No networks found" while the list is empty.
    QString listMessage() const;

private:
    void showHeader();
    void showJoined();
    void showList();
    void select(const WiFiNetwork& network);
    void join(const WiFiNetwork& network, const std::optional<QString>& password);
    void joinFinished(const QByteArray& ssid, const WiFiJoinResult& result);
    WiFiNetworkRow* rowFor(const QByteArray& ssid) const;
    WiFiNetworkRow* makeRow();

    WiFiService& m_service;
    SymbolButton* m_rescan;
    BusyIndicator* m_busy;
    QWidget* m_joined;
    PlainTextLabel* m_joinedName;
    QPushButton* m_disconnect;
    PlainTextLabel* m_listMessage;
    FlyoutScrollView* m_scroll;
    QVBoxLayout* m_rowsLayout;
    QHash<QByteArray, WiFiNetworkRow*> m_rows;
    // The secured network whose password form is open.
    std::optional<QByteArray> m_pending;
    std::optional<QByteArray> m_joining;
};
