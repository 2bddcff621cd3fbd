/*
 * Checks that ActivationHistory's two answers agree. After noteActive records the activations,
 * mostRecent picks the front window of a given list, and byRecency orders that list so the front
 * window comes last.
 */
#include "core/features/windows/ActivationHistory.h"

#include <gtest/gtest.h>

namespace {

QList<WindowId> ids(std::initializer_list<quint32> values)
{
    QList<WindowId> result;
    for (quint32 value : values)
        result.append(WindowId { value });
    return result;
}

} // namespace

// The window in front is the last one activating would leave on top; both answers must agree.
TEST(ActivationHistory, TheMostRecentIsTheLastOfTheRecencyOrder)
{
    struct Case {
        const char* name;
        QList<WindowId> activated;
        QList<WindowId> windows;
        WindowId front;
    };
    // Activations of ids not in the list are ignored. When no listed window was activated, the
    // last listed one is in front, and an empty list gives a default WindowId.
    const QList<Case> cases {
        { "none active: the last listed", {}, ids({ 4, 5, 6 }), WindowId { 6 } },
        { "one active among strangers", ids({ 5 }), ids({ 4, 5, 6 }), WindowId { 5 } },
        { "reactivated wins", ids({ 4, 5, 4 }), ids({ 4, 5, 6 }), WindowId { 4 } },
        { "activations of others ignored", ids({ 9, 5, 8 }), ids({ 4, 5, 6 }), WindowId { 5 } },
        { "empty list", ids({ 1 }), {}, WindowId {} },
    };
    for (const Case& c : cases) {
        ActivationHistory history;
        for (WindowId id : c.activated)
            history.noteActive(id);
        EXPECT_EQ(history.mostRecent(c.windows), c.front) << c.name;
        // byRecency is compared only when windows exist, because last() needs a non-empty list.
        if (!c.windows.isEmpty()) {
            EXPECT_EQ(history.byRecency(c.windows).last(), c.front) << c.name;
        }
    }
}
