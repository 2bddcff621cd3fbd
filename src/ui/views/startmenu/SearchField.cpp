/*
 * A frameless line edit with a transparent base and a 13-pixel font. keyPressEvent turns the up
 * and down arrows, Return or Enter, and Escape into signals, and hands every other key to
 * QLineEdit unchanged.
 */
#include "SearchField.h"

#include <QKeyEvent>

SearchField::SearchField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setPlaceholderText(tr("Search apps"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont text = font();
    text.setPixelSize(fontPixelSize);
    setFont(text);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

void SearchField::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        emit moveUp();
        break;
    case Qt::Key_Down:
        emit moveDown();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit submitted();
        break;
    case Qt::Key_Escape:
        emit cancelled();
        break;
    default:
        QLineEdit::keyPressEvent(event);
        // The early return leaves acceptance to QLineEdit; only the keys turned into signals are
        // accepted below.
        return;
    }
    event->accept();
}
