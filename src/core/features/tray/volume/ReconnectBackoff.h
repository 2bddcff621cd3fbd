#pragma once

#include <chrono>

// How long to wait before the next attempt to reach a server that went away: quick at first, as a
// restarting server is back within a second, then less and less often, so a machine without one
// is not woken up for nothing.
class ReconnectBackoff {
public:
    static constexpr std::chrono::milliseconds first { 250 };
    static constexpr std::chrono::milliseconds longest { 10'000 };

    // The wait before the next attempt; each call doubles the one after.
    std::chrono::milliseconds next();
    // Connected again: the next loss starts from the quick end.
    void reset() { m_attempts = 0; }
    int attempts() const { return m_attempts; }

private:
    int m_attempts = 0;
};
