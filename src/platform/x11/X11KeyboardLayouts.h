#pragma once

#include "XcbConnection.h"
#include "XkbLayoutCatalog.h"
#include "core/ports/KeyboardLayouts.h"

#include <QStringList>
#include <QTimer>

#include <memory>

class WorkerPool;
class X11EventHub;

// The keyboard's XKB groups as layouts: each group's layout and variant as configured (the root's
// _XKB_RULES_NAMES), its name from the keymap, its language from XKB's rules registry, read on a
// worker. The current group follows XKB's state notifications, so a switch made anywhere shows;
// selecting locks a group. A new keymap (setxkbmap) is read again.
class X11KeyboardLayouts : public KeyboardLayouts {
    Q_OBJECT
public:
    X11KeyboardLayouts(XcbConnection connection, std::shared_ptr<X11EventHub> events, WorkerPool& workers,
        QString rulesFolder = QString::fromLatin1(XkbLayoutCatalog::rulesFolder), QObject* parent = nullptr);
    ~X11KeyboardLayouts() override;

    void start() override;
    void stop() override;
    QList<KeyboardLayout> layouts() const override;
    std::optional<KeyboardLayout> current() const override;
    void requestSelect(const QString& id) override;

private:
    bool subscribe();
    void reload();
    void readGroupNames();
    void readGroup();
    void loadCatalog(const QString& rules);
    bool onXkbEvent(const xcb_generic_event_t* event);
    KeyboardLayout layout(int group) const;
    void publishIfChanged();

    XcbConnection m_x;
    std::shared_ptr<X11EventHub> m_events;
    WorkerPool& m_workers;
    QString m_rulesFolder;
    bool m_running = false;
    bool m_subscribed = false;
    bool m_hasXkb = false;
    quint8 m_deviceId = 0;
    QStringList m_ids;
    QStringList m_names;
    int m_group = -1;
    // Languages come from the registry of the rules in use; nothing is offered until it is read.
    QString m_rules;
    XkbLayoutCatalog m_catalog;
    bool m_catalogReady = false;
    quint64 m_catalogRequest = 0;
    QList<KeyboardLayout> m_published;
    std::optional<KeyboardLayout> m_publishedCurrent;
    // One keymap change arrives as several events and a property write.
    QTimer m_reloadSoon;
};
