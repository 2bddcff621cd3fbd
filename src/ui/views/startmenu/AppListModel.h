/*
 * Holds the flat search results as list rows together with the index of the keyboard-highlighted
 * row; setApps and setSelectionIndex replace them, and the view reads rows, flags and drag data
 * through the overrides.
 */
#pragma once

#include "core/models/InstalledApp.h"

#include <QAbstractListModel>
#include <QList>

// The search results as rows, one of them highlighted for the keyboard.
class AppListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setApps(const QList<InstalledApp>& apps);
    void setSelectionIndex(int index);
    int selectionIndex() const { return m_selection; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    QList<InstalledApp> m_apps;
    // Starts on the first row.
    int m_selection = 0;
};
