/*
 * Builds the About section's rows: the selectable version, the updates row and, if a panel service
 * is given, the panel row. The updates row holds both a button and a note, and the updater's
 * configured state chooses which of them shows. The panel row is either the service's explanation
 * of why hiding is unavailable, or a button. Its text follows m_isDockHidden, which toggleDock
 * flips after each command.
 */
#include "AboutTab.h"

#include "SettingRows.h"
#include "core/features/dock/DockToggleServiceProtocol.h"
#include "core/features/updates/UpdaterService.h"
#include "core/services/Observe.h"
#include "ui/views/common/DockToggleTexts.h"
#include "ui/views/common/PlainTextLabel.h"

#include <QHBoxLayout>
#include <QPushButton>

AboutTab::AboutTab(
    const QString& version, UpdaterService* updater, DockToggleServiceProtocol* dockToggle, QWidget* parent)
    : SettingsSection(tr("About"), parent)
{
    auto* value = new PlainTextLabel(version);
    value->setObjectName(QStringLiteral("version"));
    // Selectable, so the version can be copied, but not editable.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addRow(SettingRows::labelled(tr("Version"), value));
    addRow(updatesRow(updater));
    if (dockToggle)
        addRow(dockRow(*dockToggle));
}

// The button while a feed is configured, the note otherwise; the feed's setting can change live.
QWidget* AboutTab::updatesRow(UpdaterService* updater)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* check = new QPushButton(tr("Check for Updates"));
    check->setObjectName(QStringLiteral("checkForUpdates"));
    auto* note = new QLabel(tr("Updates come from your package manager."));
    note->setObjectName(QStringLiteral("updatesFromPackageManager"));
    layout->addWidget(check);
    layout->addWidget(note);
    layout->addStretch();
    // Without an updater only the note shows, and nothing is connected.
    if (!updater) {
        check->hide();
        return row;
    }
    // With updater as the context, the connection ends if the updater is destroyed first.
    connect(check, &QPushButton::clicked, updater, [updater] { updater->updater().checkForUpdates(); });
    observe(updater, &UpdaterService::canCheckForUpdates, &UpdaterService::canCheckForUpdatesChanged, check,
        [check](bool canCheck) { check->setEnabled(canCheck); });
    observe(updater, &UpdaterService::isConfigured, &UpdaterService::configuredChanged, row,
        [check, note](bool configured) {
            check->setVisible(configured);
            note->setVisible(!configured);
        });
    return row;
}

QWidget* AboutTab::dockRow(DockToggleServiceProtocol& dockToggle)
{
    // On this path m_dockButton stays null and showDockButton is never called.
    if (!dockToggle.canHideDock()) {
        auto* message = new PlainTextLabel(DockToggleTexts::unavailable(dockToggle));
        message->setObjectName(QStringLiteral("dockUnavailable"));
        message->setWordWrap(true);
        return message;
    }
    // Read once, when the row is built; later changes made elsewhere are not followed.
    m_isDockHidden = dockToggle.isDockHidden();
    m_dockButton = new QPushButton;
    m_dockButton->setObjectName(QStringLiteral("dockToggle"));
    // Captures the service by reference, so the service must outlive this tab.
    connect(m_dockButton, &QPushButton::clicked, this, [this, &dockToggle] { toggleDock(dockToggle); });
    showDockButton();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dockButton);
    layout->addStretch(1);
    return row;
}

// The button flips whatever the commands' outcome: a failure is only logged.
void AboutTab::toggleDock(DockToggleServiceProtocol& dockToggle)
{
    if (m_isDockHidden)
        dockToggle.restoreDock();
    else
        dockToggle.hideDock();
    m_isDockHidden = !m_isDockHidden;
    showDockButton();
}

void AboutTab::showDockButton()
{
    // The text names the action the next click performs: Restore while hidden, Hide otherwise.
    m_dockButton->setText(m_isDockHidden ? DockToggleTexts::settingsRestore() : DockToggleTexts::settingsHide());
}
