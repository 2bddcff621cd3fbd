/*
 * Builds a real AppDiscoveryService over a FakeApplicationSource and a one-thread WorkerPool, and
 * lets tests build a StartMenuViewModel on it that records each opened bundle ID in `opened`.
 * Tests call install first, then makeModel, which rebuilds the preferences from the shared
 * `defaults`.
 */
#pragma once

#include "core/features/startmenu/StartMenuViewModel.h"
#include "core/services/AppDiscoveryService.h"
#include "core/services/PreferencesStore.h"
#include "core/services/WorkerPool.h"
#include "fakes/FakeApplicationSource.h"
#include "fakes/FakeUserDefaults.h"
#include "ui/views/startmenu/AppIcons.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// The Start menu's search over real services fed by a fixed list of applications; opened
// applications are recorded, icons never arrive.
class StartMenuFixture : public ::testing::Test {
protected:
    static InstalledApp app(const QString& id, const QString& name)
    {
        InstalledApp a;
        a.bundleID = id;
        a.name = name;
        // The URL is built from the ID, so "term" gives "/usr/share/applications/term.desktop",
        // which the drag test checks.
        a.url = QStringLiteral("/usr/share/applications/") + id + QStringLiteral(".desktop");
        return a;
    }

    void install(const QList<InstalledApp>& apps)
    {
        source->apps = apps;
        // The spy exists before start or rescan, so an appsChanged emitted during either call is
        // still counted.
        QSignalSpy changed(&discovery, &AppDiscoveryService::appsChanged);
        if (!discoveryStarted) {
            discovery.start();
            discoveryStarted = true;
        } else {
            discovery.rescan();
        }
        // A failing ASSERT in a void helper returns only from this helper, not from the calling
        // test.
        ASSERT_TRUE(changed.wait(5000));
    }

    void makeModel()
    {
        prefs = std::make_unique<PreferencesStore>(defaults);
        model = std::make_unique<StartMenuViewModel>(
            discovery, [this](const InstalledApp& opened) { this->opened.append(opened.bundleID); });
    }

    std::shared_ptr<FakeApplicationSource> source = std::make_shared<FakeApplicationSource>();
    WorkerPool workers { 1 };
    // Declared after `source` and `workers`, so both are constructed before the service that takes
    // them.
    AppDiscoveryService discovery { source, workers };
    bool discoveryStarted = false;
    FakeUserDefaults defaults;
    std::unique_ptr<PreferencesStore> prefs;
    std::unique_ptr<StartMenuViewModel> model;
    AppIcons icons { {} };
    QStringList opened;
};
