/*
 * Checks LoginItemService, which keeps the autostart registration in step with the launch-at-login
 * preference. start compares the stored setting with whether the program is registered and asks
 * for a change only when the two differ. After start, each assignment of the setting produces a
 * request. FakeAutostart records every request as the bool asked for, and can be told to fail.
 */
#include "core/services/LoginItemService.h"
#include "core/services/PreferencesStore.h"
#include "fakes/FakeAutostart.h"
#include "fakes/FakeUserDefaults.h"
#include "support/CategoryLog.h"

#include <gtest/gtest.h>

namespace {

namespace K = PreferenceKeys;

TEST(LoginItemService, StartBringsTheRegistrationInLineWithTheSetting)
{
    struct Case {
        const char* name;
        QVariantMap stored;
        bool registered;
        QList<bool> requests;
    };
    // A missing setting counts as on, so a first start registers; when setting and registration
    // already agree there is no request.
    const Case cases[] = {
        { "first start registers", {}, false, { true } },
        { "on and registered", { { K::launchAtLogin, true } }, true, {} },
        { "off and registered by hand", { { K::launchAtLogin, false } }, true, { false } },
        { "off and not registered", { { K::launchAtLogin, false } }, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUserDefaults defaults;
        defaults.values = c.stored;
        PreferencesStore preferences(defaults);
        FakeAutostart autostart;
        autostart.registered = c.registered;
        LoginItemService(autostart, preferences).start();
        EXPECT_EQ(autostart.requests, c.requests);
    }
}

TEST(LoginItemService, FollowsEveryAssignmentOnceTheSettingIsStored)
{
    FakeUserDefaults defaults;
    PreferencesStore preferences(defaults);
    FakeAutostart autostart;
    autostart.registered = true;
    LoginItemService service(autostart, preferences);
    service.start();
    QList<QVariant> storedAtRequest;
    // Reads the stored value at the moment of each request, showing the preference is saved before
    // the service acts on it.
    autostart.onRequest = [&](bool) { storedAtRequest.append(defaults.values.value(K::launchAtLogin)); };

    preferences.setLaunchAtLogin(false);
    preferences.setLaunchAtLogin(true);
    // assignStored, the generic path, triggers a request just as the typed setter does.
    EXPECT_TRUE(preferences.assignStored(K::launchAtLogin, false));
    EXPECT_EQ(autostart.requests, (QList<bool> { false, true, false }));
    EXPECT_EQ(storedAtRequest, (QList<QVariant> { false, true, false }));
}

TEST(LoginItemService, AFailureIsLoggedAndTheSettingKeepsItsValue)
{
    const CategoryLog log("app.pellux.Pellux.login-item");
    FakeUserDefaults defaults;
    PreferencesStore preferences(defaults);
    FakeAutostart autostart;
    autostart.failure = QStringLiteral("cannot write /x: disk full");
    LoginItemService service(autostart, preferences);

    // The setting is absent, so start tries to register and fails; switching off then fails to
    // unregister. Neither failure reverts the preference, which stays false in memory and in
    // storage.
    service.start();
    preferences.setLaunchAtLogin(false);
    EXPECT_EQ(log.lines(),
        (QStringList { "error Launch at login register failed: cannot write /x: disk full",
            "error Launch at login unregister failed: cannot write /x: disk full" }));
    EXPECT_FALSE(preferences.launchAtLogin());
    EXPECT_EQ(defaults.values.value(K::launchAtLogin), QVariant(false));

    autostart.failure.clear();
    // With the failure cleared, setEnabled(true) succeeds and adds no log line.
    service.setEnabled(true);
    EXPECT_EQ(log.lines().size(), 2) << "a success logs nothing";
}

} // namespace
