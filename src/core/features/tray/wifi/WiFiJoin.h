#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A request to join a network: by its SSID, through the access point heard strongest.
struct WiFiJoinRequest {
    QByteArray ssid {};
    QString accessPoint {};
    bool isSecure = false;
    // Absent: join with what the computer already knows (an open network, a saved one).
    std::optional<QString> password {};
};

struct WiFiJoinResult {
    enum class Outcome { Joined, WrongPassword, Failed };

    Outcome outcome = Outcome::Failed;
    // Why it failed, in words the service gave; may be empty.
    QString detail {};

    bool succeeded() const { return outcome == Outcome::Joined; }
    bool operator==(const WiFiJoinResult&) const = default;
};
