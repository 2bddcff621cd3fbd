/*
 * Stands in for a StatusItemHost in tests. The test supplies items with setItems and answers menu
 * requests with answerMenu or failMenu, and each activation, scroll and menu call is appended to
 * `requests` as one line. start and stop only count calls and set `running`; stop also empties the
 * registered items without emitting itemsChanged. Tests read the public fields directly after
 * driving the code under test.
 */
#pragma once

#include "core/ports/StatusItemHost.h"

#include <QStringList>

// Items the test sets; the requests made are recorded as "method id args".
class FakeStatusItemHost : public StatusItemHost {
    Q_OBJECT
public:
    using StatusItemHost::StatusItemHost;

    // The comma operator runs both steps; a repeated start keeps counting in `starts` while
    // `running` simply stays true.
    void start() override { ++starts, running = true; }
    void stop() override
    {
        ++stops;
        running = false;
        registered.clear();
    }
    QList<StatusItem> items() const override { return registered; }

    void activate(const QString& id, QPoint at) override { record("Activate", id, at); }
    void secondaryActivate(const QString& id, QPoint at) override { record("SecondaryActivate", id, at); }
    // Scroll lines spell the orientation as a word, e.g. id "a", delta -120 and Qt::Vertical
    // record "Scroll a -120 vertical".
    void scroll(const QString& id, int delta, Qt::Orientation orientation) override
    {
        requests.append(QStringLiteral("Scroll %1 %2 %3")
                            .arg(id)
                            .arg(delta)
                            .arg(orientation == Qt::Vertical ? "vertical" : "horizontal"));
    }
    void contextMenu(const QString& id, QPoint at) override { record("ContextMenu", id, at); }
    void requestMenu(const QString& id) override { requests.append(QStringLiteral("GetLayout %1").arg(id)); }
    void releaseMenu(const QString& id) override { requests.append(QStringLiteral("Release %1").arg(id)); }
    void menuEntryChosen(const QString& id, int entryId) override
    {
        requests.append(QStringLiteral("Event %1 %2").arg(id).arg(entryId));
    }
    void submenuOpening(const QString& id, int entryId) override
    {
        requests.append(QStringLiteral("AboutToShow %1 %2").arg(id).arg(entryId));
    }

    // Replaces the whole list and then announces it, so a listener reading items() in its slot
    // already sees the new list.
    void setItems(const QList<StatusItem>& items)
    {
        registered = items;
        emit itemsChanged();
    }
    void answerMenu(const QString& id, const StatusMenuEntry& root) { emit menuArrived(id, root); }
    void failMenu(const QString& id) { emit menuFailed(id); }

    QList<StatusItem> registered;
    QStringList requests;
    bool running = false;
    int starts = 0;
    int stops = 0;

private:
    void record(const char* method, const QString& id, QPoint at)
    {
        // The two-argument arg fills %1 and %2 with method and id, then the next two calls fill %3
        // and %4, so activate("a", QPoint(3, 4)) records "Activate a 3,4".
        requests.append(QStringLiteral("%1 %2 %3,%4").arg(QLatin1String(method), id).arg(at.x()).arg(at.y()));
    }
};
