#pragma once

#include "core/models/ShellCommand.h"

#include <chrono>

// Runs a program directly (no shell) and waits for it to end, off the main thread only. A program
// still running after `timeout` is killed. False when it could not be started, crashed or was
// killed; its exit status is not looked at, and its output goes nowhere.
bool runViaProcess(const ShellCommand& command, std::chrono::milliseconds timeout = std::chrono::seconds(20));
