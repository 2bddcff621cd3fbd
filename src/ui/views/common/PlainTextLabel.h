#pragma once

#include <QLabel>

// A label for text that comes from outside Pellux (window titles and classes, desktop entry names):
// shown as it is, never read as markup.
class PlainTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainTextLabel(const QString& text = {}, QWidget* parent = nullptr)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
    }
};
