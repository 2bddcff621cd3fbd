#pragma once

#include <QString>

#include <optional>

// Starting Pellux when the user logs in, as the desktop offers it.
class Autostart {
public:
    virtual ~Autostart() = default;

    // The desktop will start Pellux at the next login.
    virtual bool isRegistered() const = 0;
    // What went wrong, in words for the log; nothing when the registration is as asked.
    virtual std::optional<QString> setRegistered(bool registered) = 0;
};
