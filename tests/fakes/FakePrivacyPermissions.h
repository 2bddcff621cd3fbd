/*
 * Permission queries answered from three public flags; both grants start refused, and changing
 * them is allowed by default.
 */
#pragma once

#include "core/ports/PrivacyPermissions.h"

// Answers that the test sets and may change.
class FakePrivacyPermissions : public PrivacyPermissions {
public:
    bool accessibilityTrusted() const override { return accessibility; }
    bool screenRecordingGranted() const override { return screenRecording; }
    bool canChange() const override { return changes; }

    bool accessibility = false;
    bool screenRecording = false;
    bool changes = true;
};
