#pragma once

#include "core/ports/KeyboardLayouts.h"

// Layouts the test sets; a selection takes effect at once, as the window system would report it.
class FakeKeyboardLayouts : public KeyboardLayouts {
    Q_OBJECT
public:
    using KeyboardLayouts::KeyboardLayouts;

    void start() override { running = true; }
    void stop() override { running = false; }
    QList<KeyboardLayout> layouts() const override { return offered; }
    std::optional<KeyboardLayout> current() const override { return currentLayout; }
    void requestSelect(const QString& id) override
    {
        selected.append(id);
        for (const KeyboardLayout& layout : std::as_const(offered))
            if (layout.id == id)
                currentLayout = layout;
        emit changed();
    }
    void announce() { emit changed(); }

    QList<KeyboardLayout> offered;
    std::optional<KeyboardLayout> currentLayout;
    QStringList selected;
    bool running = false;
};
