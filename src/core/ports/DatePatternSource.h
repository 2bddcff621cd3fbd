#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>

// Finds a locale's date patterns for skeletons (DatePatterns), with ICU, somewhere the bar does not
// have to carry ICU's data.
class DatePatternSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `patternsFound` follows, later, also when nothing could be found.
    virtual void requestPatterns(const QLocale& locale, const QStringList& skeletons) = 0;

signals:
    // One pattern per skeleton asked for, in order; empty when none could be had.
    void patternsFound(const QStringList& patterns);
};
