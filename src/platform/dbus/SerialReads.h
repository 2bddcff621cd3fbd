#pragma once

#include <utility>

// Reads of one remote object, one at a time, so answers arrive in order: a change announced while a
// read runs makes exactly one more read after it.
class SerialReads {
public:
    // False while a read runs; the change is remembered for when it ends.
    bool begin()
    {
        if (m_reading) {
            m_again = true;
            return false;
        }
        m_reading = true;
        return true;
    }
    // Ends the running read; true when another should start now.
    bool end()
    {
        m_reading = false;
        return std::exchange(m_again, false);
    }
    bool isReading() const { return m_reading; }

private:
    bool m_reading = false;
    bool m_again = false;
};
