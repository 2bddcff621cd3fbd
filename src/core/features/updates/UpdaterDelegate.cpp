/*
 * Turns the updater's callbacks into indicator events through onEvent and reports found versions
 * through onFoundVersion; an unset function drops the call.
 */
#include "UpdaterDelegate.h"

#include "UpdateItem.h"

void UpdaterDelegate::didFindValidUpdate(const UpdateItem& item)
{
    if (onFoundVersion)
        onFoundVersion(item.displayVersion);
    emitEvent(UpdateIndicator::Event::foundUpdate);
}

void UpdaterDelegate::didNotFindUpdate()
{
    emitEvent(UpdateIndicator::Event::noUpdate);
}

void UpdaterDelegate::userDidMakeChoice(UpdateChoice choice)
{
    switch (choice) {
    case UpdateChoice::skip:
        emitEvent(UpdateIndicator::Event::skipped);
        return;
    case UpdateChoice::install:
        emitEvent(UpdateIndicator::Event::installing);
        return;
    case UpdateChoice::dismiss:
        break;
    }
    emitEvent(UpdateIndicator::Event::dismissed);
}

bool UpdaterDelegate::shouldShowScheduledUpdate(const UpdateItem&, bool) const
{
    // Always false, so every scheduled find is left to the tray.
    return false;
}

void UpdaterDelegate::willHandleShowingUpdate(bool handleShowing, const UpdateItem&)
{
    // A find the window will not show is reported again as foundUpdate; the service ignores the
    // repeat because nothing changes.
    if (!handleShowing)
        emitEvent(UpdateIndicator::Event::foundUpdate);
}

void UpdaterDelegate::emitEvent(UpdateIndicator::Event event) const
{
    if (onEvent)
        onEvent(event);
}
