#pragma once

#include "SettingBinding.h"
#include "core/models/SettingEnum.h"

#include <QList>
#include <QString>

class QWidget;

// The rows of the settings sections, each bound to one setting: what the user changes is assigned
// at once, and what is assigned elsewhere shows at once. Each control is named after its setting's
// key.
namespace SettingRows {

struct Option {
    QString title;
    QVariant value;
};

// The cases of a setting enum under their display titles, in the order given.
template <typename E> QList<Option> options(const QList<E>& cases)
{
    QList<Option> result;
    for (E value : cases)
        result.append({ SettingEnum::displayTitle(value), QVariant::fromValue(value) });
    return result;
}

template <typename E> QList<Option> allOptions()
{
    return options(SettingEnum::allCases<E>());
}

QWidget* toggle(const QString& label, const SettingBinding& setting);
// A pop-up of the options; none is selected while the setting holds a value none of them has.
QWidget* picker(const QString& label, const SettingBinding& setting, const QList<Option>& options);
// `label` on the leading side, `control` on the trailing side.
QWidget* labelled(const QString& label, QWidget* control);

// The row is enabled, or shown, only while the Boolean `condition` holds.
void enableWhile(QWidget* row, const SettingBinding& condition);
void showWhile(QWidget* row, const SettingBinding& condition);

} // namespace SettingRows
