#pragma once

// The permissions a desktop may make the user grant before Pellux lists and drives other
// applications' windows (accessibility) and shows their live pictures (screen recording).
class PrivacyPermissions {
public:
    virtual ~PrivacyPermissions() = default;

    virtual bool accessibilityTrusted() const = 0;
    virtual bool screenRecordingGranted() const = 0;
    // The answers can change while Pellux runs; when they cannot, nobody needs to ask again.
    virtual bool canChange() const = 0;
};
