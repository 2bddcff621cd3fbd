/*
 * Checks PermissionsService against a fake permission source whose fields the tests change
 * directly. A refresh reads the source again and emits a change signal only when a value differs
 * from the last one. Polling runs on a timer only while the source reports that its answers can
 * change. Arming relaunch after quit cannot be undone.
 */
#include "core/services/PermissionsService.h"
#include "fakes/FakePrivacyPermissions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(PermissionsService, PublishesOnlyRealChanges)
{
    // Changing fields on this shared fake is how each step alters what the next refresh reads.
    const auto source = std::make_shared<FakePrivacyPermissions>();
    PermissionsService service(source);
    QSignalSpy accessibility(&service, &PermissionsService::accessibilityTrustedChanged);
    QSignalSpy screenRecording(&service, &PermissionsService::screenRecordingGrantedChanged);
    // The first refresh reads the same false values the service started with, so nothing is
    // emitted.
    service.refresh();
    EXPECT_EQ(accessibility.count(), 0);
    source->accessibility = true;
    service.refresh();
    // A second refresh with nothing changed must not emit again, so the count stays at one.
    service.refresh();
    EXPECT_TRUE(service.accessibilityTrusted());
    EXPECT_EQ(accessibility.count(), 1);
    EXPECT_EQ(screenRecording.count(), 0);
    source->screenRecording = true;
    service.refresh();
    EXPECT_TRUE(service.screenRecordingGranted());
    EXPECT_EQ(screenRecording.count(), 1);
}

TEST(PermissionsService, PollsEveryTwoSecondsOnlyWhereAnswersCanChange)
{
    const auto source = std::make_shared<FakePrivacyPermissions>();
    PermissionsService service(source);
    // Calling start twice is expected to be harmless and leave polling on.
    service.startPolling();
    service.startPolling();
    EXPECT_TRUE(service.isPolling());
    QSignalSpy changed(&service, &PermissionsService::accessibilityTrustedChanged);
    source->accessibility = true;
    // wait spins the event loop, so the poll timer can fire; the limit is one interval plus a
    // second of slack.
    EXPECT_TRUE(changed.wait(PermissionsService::pollIntervalMs + 1000));
    service.stopPolling();
    EXPECT_FALSE(service.isPolling());

    const auto constant = std::make_shared<FakePrivacyPermissions>();
    // With changes false the service declines to poll, so startPolling leaves isPolling false.
    constant->changes = false;
    PermissionsService fixed(constant);
    fixed.startPolling();
    EXPECT_FALSE(fixed.isPolling());
}

TEST(PermissionsService, RelaunchStaysArmedOnceArmed)
{
    PermissionsService service(std::make_shared<FakePrivacyPermissions>());
    EXPECT_FALSE(service.relaunchAfterQuitArmed());
    service.armRelaunchAfterQuit();
    service.armRelaunchAfterQuit();
    EXPECT_TRUE(service.relaunchAfterQuitArmed());
}

} // namespace
