#pragma once

#include "core/features/tray/wifi/WiFiNetwork.h"

#include <QAbstractButton>
#include <QWidget>

class PlainTextLabel;
class QLineEdit;
class QPushButton;

// The clickable line of a network: its strength, its name on one line, a lock when it is secured
// and a check mark when it is the network joined.
class WiFiNetworkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit WiFiNetworkButton(QWidget* parent = nullptr);

    void setNetwork(const WiFiNetwork& network, bool joined);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WiFiNetwork m_network;
    bool m_joined = false;
};

// One network of the Wi-Fi flyout: its line, the password form while it is open, and what became
// of the last join. Its parts are named ("password", "join", "message") for those who report
// what the flyout shows.
class WiFiNetworkRow : public QWidget {
    Q_OBJECT
public:
    explicit WiFiNetworkRow(QWidget* parent = nullptr);

    void setNetwork(const WiFiNetwork& network, bool joined);
    const WiFiNetwork& network() const { return m_network; }
    // Opening it empties and focuses the field.
    void setPasswordShown(bool shown);
    bool isPasswordShown() const;
    // Back to the password as typed, selected, to be corrected.
    void focusPassword();
    void setJoining(bool joining);
    void setMessage(const QString& message);
    QString message() const;

signals:
    void selected();
    void joinRequested(const QString& password);

private:
    void requestJoin();
    void updateJoinButton();

    WiFiNetwork m_network;
    bool m_joining = false;
    WiFiNetworkButton* m_button;
    QWidget* m_form;
    QLineEdit* m_password;
    QPushButton* m_join;
    PlainTextLabel* m_message;
};
