#pragma once

#include <QObject>
#include <QString>

// The shortcut of each global hotkey, as the settings' recorders show and change it. Shortcuts are
// Qt's portable key-sequence text ("Meta+Alt+Space"); the empty text is no shortcut.
class HotkeyStoring : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString sequence(const QString& name) const = 0;
    virtual void setSequence(const QString& name, const QString& sequence) = 0;
    // Another program holds this shortcut, so pressing it does not reach Pellux.
    virtual bool isHeldElsewhere(const QString& name) const = 0;

signals:
    // The shortcut of `name`, or whether it is held elsewhere, has changed.
    void changed(const QString& name);
};
