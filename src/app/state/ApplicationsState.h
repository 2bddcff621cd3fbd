#pragma once

#include <QJsonArray>
#include <QJsonObject>

class AppDiscoveryService;
class DockBadgeService;
class RunningAppsService;

// The installed applications: how many, and their ids.
QJsonObject installedState(const AppDiscoveryService& discovery);
// The running applications in bar order.
QJsonArray runningState(const RunningAppsService& running);
// Each application's badge: urgency, text and progress.
QJsonObject badgesState(const DockBadgeService& badges);
