#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class HotkeyGrabbing;
class HotkeyStoring;

// The global hotkeys by name: each enabled name has the stored shortcut of its name grabbed, again
// whenever the user records another one, and its handlers run when that shortcut's key is released.
// Disabled names hold no grab.
class HotkeyRegistry : public QObject {
    Q_OBJECT
public:
    // Both outlive the registry.
    HotkeyRegistry(HotkeyStoring& shortcuts, HotkeyGrabbing& grabs, QObject* parent = nullptr);

    // `handler` runs on every key release of `name` while `context` lives.
    void onKeyUp(const QString& name, const QObject* context, std::function<void()> handler);
    void enable(const QStringList& names);
    void disable(const QStringList& names);
    bool isEnabled(const QString& name) const;

private:
    struct Handler {
        QPointer<const QObject> context;
        std::function<void()> run;
    };

    void grabStored(const QString& name);
    void keyReleased(const QString& name);

    HotkeyStoring& m_shortcuts;
    HotkeyGrabbing& m_grabs;
    QHash<QString, QList<Handler>> m_handlers;
    // The shortcut text each enabled name is grabbed with; empty for one without a shortcut.
    QHash<QString, QString> m_enabled;
};
