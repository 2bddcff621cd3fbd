#pragma once

#include <QJsonObject>

class VolumeService;
class VolumeView;

// The volume item: its symbol and level, the devices it offers, and its open flyout's controls.
QJsonObject volumeTrayState(const VolumeService& service, const VolumeView& item);
