#pragma once

#include <functional>

class QObject;
class QWindow;

// Runs `then` once, when `window` is first on screen (mapped and exposed), unless `context` has
// gone by then.
void whenFirstExposed(QWindow* window, QObject* context, std::function<void()> then);
