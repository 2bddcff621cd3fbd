#pragma once

#include "core/ports/KeyboardLayouts.h"

// No window system to ask: no layouts, none current.
class NullKeyboardLayouts : public KeyboardLayouts {
    Q_OBJECT
public:
    using KeyboardLayouts::KeyboardLayouts;

    void start() override { }
    void stop() override { }
    QList<KeyboardLayout> layouts() const override { return {}; }
    std::optional<KeyboardLayout> current() const override { return std::nullopt; }
    void requestSelect(const QString&) override { }
};
