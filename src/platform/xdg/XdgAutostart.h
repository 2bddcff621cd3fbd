#pragma once

#include "core/ports/Autostart.h"

#include <QStringList>

// Pellux's entry in the XDG autostart folders. The desktop reads the user's folder
// ($XDG_CONFIG_HOME/autostart) first and then the system's ($XDG_CONFIG_DIRS/autostart); the
// first file of the name counts. Registered: that file is a readable entry, not Hidden=true and not
// switched off with X-GNOME-Autostart-enabled=false. Registering writes the user's file atomically;
// unregistering removes it, or hides a system-wide entry behind one that says Hidden=true.
class XdgAutostart final : public Autostart {
public:
    static constexpr char fileName[] = "app.pellux.Pellux.desktop";

    // `program` is the absolute path the entry starts.
    XdgAutostart(QString userFolder, QStringList systemFolders, QString program);
    // The autostart folders of this session.
    static XdgAutostart standard(const QString& program);

    bool isRegistered() const override;
    std::optional<QString> setRegistered(bool registered) override;

    QString userFile() const;
    // The entry that starts `program`.
    static QByteArray entryText(const QString& program);

private:
    QString firstSystemFile() const;
    std::optional<QString> write(const QByteArray& text) const;
    std::optional<QString> removeUserFile() const;

    QString m_userFolder;
    QStringList m_systemFolders;
    QString m_program;
};
