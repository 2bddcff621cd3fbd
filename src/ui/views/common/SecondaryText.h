#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Shows labels in the secondary text colour of whatever palette their owner has now: a flyout
// takes its panel's light or dark palette only once it is shown.
class SecondaryText : public QObject {
    Q_OBJECT
public:
    SecondaryText(QWidget* owner, const QList<QWidget*>& labels);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QWidget* m_owner;
    QList<QPointer<QWidget>> m_labels;
};
