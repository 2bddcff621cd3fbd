#pragma once

#include "AppSearchIndex.h"
#include "core/models/InstalledApp.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppDiscoveryService;

// The Start menu's search: the query as typed, the installed applications it finds in display
// order, and the highlighted result. The results follow every change of the query and of the
// installed applications; the highlight keeps its index while it stays in range.
class StartMenuViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QList<InstalledApp> results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int selectionIndex READ selectionIndex NOTIFY selectionIndexChanged)
public:
    using Opener = std::function<void(const InstalledApp&)>;

    // `discovery` outlives the model; `open` starts or brings forward an application.
    StartMenuViewModel(AppDiscoveryService& discovery, Opener open, QObject* parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    const QList<InstalledApp>& results() const { return m_results; }
    // Every application the menu lists, in discovery order: the results of an empty query.
    const QList<InstalledApp>& apps() const { return m_index.apps(); }
    int selectionIndex() const { return m_selectionIndex; }

    // Before each opening: an empty query and the first row highlighted.
    void prepareForDisplay();
    // Stops at the first and the last row; never wraps.
    void moveSelection(int step);
    void openSelected();
    void open(const InstalledApp& app);

    static QList<InstalledApp> filtered(const QList<InstalledApp>& apps, const QString& query);
    static std::optional<int> matchRank(const QString& name, const QString& query);
    static int clampedSelection(int index, int count);

signals:
    void queryChanged(const QString& query);
    void resultsChanged();
    void selectionIndexChanged(int index);
    // The installed applications changed (and with them the results).
    void appsChanged();

private:
    void recompute();
    void setSelectionIndex(int index);

    Opener m_open;
    AppSearchIndex m_index;
    QString m_query;
    QList<InstalledApp> m_results;
    int m_selectionIndex = 0;
};
