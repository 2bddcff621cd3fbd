#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class TrayView;

// The items of one bar's tray, in the tray's order. Each kind shows while it says so (its setting
// is on and its service has something to show) and is asked again on refresh(); the widget of an
// item that stays is kept, so its state and open flyout survive.
class TrayItems : public QObject {
    Q_OBJECT
public:
    struct Kind {
        QString name;
        std::function<bool()> isShown;
        // A new widget for this bar; the tray owns it.
        std::function<QWidget*()> make;
    };

    TrayItems(TrayView& view, QList<Kind> kinds, QObject* parent = nullptr);

    // Something a kind's isShown reads has changed.
    void refresh();
    // The names of the items shown, in order.
    QStringList shownNames() const;
    QWidget* widget(const QString& name) const;

private:
    TrayView& m_view;
    QList<Kind> m_kinds;
    QList<QPair<QString, QPointer<QWidget>>> m_shown;
};
