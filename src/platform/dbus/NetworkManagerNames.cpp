/*
 * Decides from an access point's flags whether joining it needs a password.
 */
#include "NetworkManagerNames.h"

namespace NM {

bool asksForPassword(const ApSecurity& security)
{
    const uint keyManagement = security.wpaFlags | security.rsnFlags;
    const uint enhancedOpen = keyManagementOwe | keyManagementOweTransition;
    // Example: rsnFlags 0x800 alone passes all three tests and needs no password, while 0x900
    // keeps 0x100 after the mask and does need one.
    if (keyManagement != 0 && (keyManagement & ~(enhancedOpen | 0xFF)) == 0 && (keyManagement & enhancedOpen))
        return false;
    return (security.flags & apPrivacy) || keyManagement != 0;
}

} // namespace NM
