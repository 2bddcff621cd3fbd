#pragma once

#include "core/ports/PrivacyPermissions.h"

// X11 lets every client read and drive the others' windows and read their pictures: both are
// always granted and nothing can take them back.
class X11Permissions final : public PrivacyPermissions {
public:
    bool accessibilityTrusted() const override { return true; }
    bool screenRecordingGranted() const override { return true; }
    bool canChange() const override { return false; }
};
