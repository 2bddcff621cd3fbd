#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;

// The tray slot of a bar: the item widgets it is handed, in that order, each at its natural length
// and across the bar's whole thickness. It never shrinks when application buttons compete for room.
class TrayView : public QWidget {
    Q_OBJECT
public:
    explicit TrayView(bool vertical, QWidget* parent = nullptr);

    void setVertical(bool vertical);
    // The tray owns the items from now on; the ones it held before and is not handed again go.
    void setItems(const QList<QWidget*>& items);
    QList<QWidget*> items() const;

signals:
    // The items changed, and with them the tray's length.
    void itemsChanged();

private:
    QBoxLayout* m_layout;
    QList<QPointer<QWidget>> m_items;
};
