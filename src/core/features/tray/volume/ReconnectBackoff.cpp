#include "ReconnectBackoff.h"

#include <algorithm>

std::chrono::milliseconds ReconnectBackoff::next()
{
    // Doubling stops long before the shift could overflow.
    const int doublings = std::min(m_attempts, 16);
    ++m_attempts;
    return std::min(longest, first * (1 << doublings));
}
