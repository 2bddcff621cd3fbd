#pragma once

#include "UpdateChoice.h"
#include "UpdateIndicator.h"

#include <QObject>

#include <functional>

struct UpdateItem;

// Receives the updater's notifications and turns them into indicator events. It asks the updater
// to leave updates found by scheduled checks to the tray (gentle reminders) instead of opening
// the update window unasked.
class UpdaterDelegate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::function<void(UpdateIndicator::Event)> onEvent;
    std::function<void(const QString&)> onFoundVersion;

    void didFindValidUpdate(const UpdateItem& item);
    void didNotFindUpdate();
    void userDidMakeChoice(UpdateChoice choice);
    bool supportsGentleScheduledUpdateReminders() const { return true; }
    bool shouldShowScheduledUpdate(const UpdateItem&, bool immediateFocus) const;
    // Whether the updater's window shows the update itself; when it does not, the tray does.
    void willHandleShowingUpdate(bool handleShowing, const UpdateItem& item);

private:
    void emitEvent(UpdateIndicator::Event event) const;
};
