/*
 * Builds settings rows whose control is bound both ways to a setting: follow pushes each stored
 * value into the control, and the control's user signal assigns back. Each control lives inside
 * its row, and its connections use the control as context, so the binding ends with the row.
 */
#include "SettingRows.h"

#include "ui/views/common/PlainTextLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>

namespace SettingRows {

QWidget* toggle(const QString& label, const SettingBinding& setting)
{
    auto* row = new QWidget;
    auto* box = new QCheckBox(label, row);
    box->setObjectName(QLatin1String(setting.key()));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    // If the stored value differs from the box's state, setChecked emits toggled, which assigns
    // that same value back to the store.
    setting.follow(box, [box](const QVariant& value) { box->setChecked(value.toBool()); });
    QObject::connect(box, &QCheckBox::toggled, box, [setting](bool checked) { setting.assign(checked); });
    return row;
}

QWidget* picker(const QString& label, const SettingBinding& setting, const QList<Option>& options)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(setting.key()));
    for (const Option& option : options)
        box->addItem(option.title, option.value);
    // findData gives -1 for a value no option holds, which leaves the pop-up with nothing
    // selected.
    setting.follow(box, [box](const QVariant& value) { box->setCurrentIndex(box->findData(value)); });
    QObject::connect(
        box, &QComboBox::activated, box, [box, setting](int index) { setting.assign(box->itemData(index)); });
    // The pop-up gets its parent when labelled adds it to the row's layout.
    return labelled(label, box);
}

QWidget* labelled(const QString& label, QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PlainTextLabel(label, row));
    layout->addStretch(1);
    layout->addWidget(control);
    return row;
}

void enableWhile(QWidget* row, const SettingBinding& condition)
{
    // The condition is read as a Boolean; the row follows it for as long as the row lives.
    condition.follow(row, [row](const QVariant& value) { row->setEnabled(value.toBool()); });
}

void showWhile(QWidget* row, const SettingBinding& condition)
{
    condition.follow(row, [row](const QVariant& value) { row->setVisible(value.toBool()); });
}

} // namespace SettingRows
