#include "AboutTab.h"

#include "SettingRows.h"
#include "ui/views/common/PlainTextLabel.h"

AboutTab::AboutTab(const QString& version, QWidget* parent)
    : SettingsSection(tr("About"), parent)
{
    auto* value = new PlainTextLabel(version);
    value->setObjectName(QStringLiteral("version"));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addRow(SettingRows::labelled(tr("Version"), value));
}
