#pragma once

#include "InputSource.h"

#include <QList>
#include <QObject>

#include <optional>

class KeyboardLayouts;

// The current keyboard layout and those offered in the tray's menu, read again whenever the window
// system says either changed: from the menu, a keyboard shortcut or another program.
class InputSourceService : public QObject {
    Q_OBJECT
public:
    explicit InputSourceService(KeyboardLayouts& layouts, QObject* parent = nullptr);
    ~InputSourceService() override;

    void start();
    void stop();
    void refresh();
    // Makes an offered layout current; an id no longer offered does nothing.
    void select(const QString& id);

    std::optional<InputSource> current() const { return m_current; }
    QList<InputSource> available() const { return m_available; }

signals:
    void changed();

private:
    KeyboardLayouts& m_layouts;
    std::optional<InputSource> m_current;
    QList<InputSource> m_available;
    bool m_running = false;
};
