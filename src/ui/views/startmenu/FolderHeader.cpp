/*
 * Paints a folder's header row by hand and hosts a rename editor over its name. Outside editing,
 * paintEvent draws a hover wash, the chevron for the folder's open state, the folder symbol and
 * the name cut to fit, and a left click emits toggleRequested. startEditing shows a line edit and
 * a Done button over the name area; commit, reached from Return, focus loss or Done, hides them
 * and emits renameCommitted with the draft. The header keeps its own copy of AppFolder and never
 * changes it, so its name and chevron stay as copied.
 */
#include "FolderHeader.h"

#include "AppRowDelegate.h"
#include "ui/views/common/HoverHighlight.h"
#include "ui/views/common/SymbolIcons.h"
#include "ui/windows/PanelPalette.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

constexpr int horizontalPadding = 8;
constexpr int spacing = 6;
constexpr int chevronFrame = 14;
constexpr int chevronSide = 10;
constexpr int folderSide = 16;
constexpr int doneSide = 22;

} // namespace

FolderHeader::FolderHeader(const AppFolder& folder, QWidget* parent)
    : QWidget(parent)
    , m_folder(folder)
    , m_nameField(new QLineEdit(this))
    , m_doneButton(new QToolButton(this))
{
    setAttribute(Qt::WA_Hover);
    m_nameField->setFrame(false);
    m_nameField->setPlaceholderText(tr("Folder"));
    m_nameField->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The editor and its button stay hidden until startEditing.
    m_nameField->hide();
    m_doneButton->setAutoRaise(true);
    m_doneButton->setToolTip(tr("Done"));
    m_doneButton->setFocusPolicy(Qt::NoFocus);
    m_doneButton->hide();
    // Both routes lead to commit; its guard makes sure only the first one emits.
    connect(m_nameField, &QLineEdit::editingFinished, this, &FolderHeader::commit);
    connect(m_doneButton, &QToolButton::clicked, this, &FolderHeader::commit);
}

void FolderHeader::startEditing()
{
    m_editing = true;
    m_nameField->setText(m_folder.name);
    // All the text is selected, so typing replaces the old name at once.
    m_nameField->selectAll();
    const qreal ratio = devicePixelRatioF();
    m_doneButton->setIcon(
        SymbolIcons::pixmap(QStringLiteral("checkmark"), QSize(14, 14), palette().color(QPalette::WindowText), ratio));
    // Placed before showing, since no resize may have happened since the header got its size.
    placeEditor();
    m_nameField->show();
    m_doneButton->show();
    m_nameField->setFocus(Qt::OtherFocusReason);
    update();
}

// Return, then the loss of focus that follows, commit once.
void FolderHeader::commit()
{
    if (!m_editing)
        return;
    m_editing = false;
    // Read before hiding, because hiding the focused field moves the focus elsewhere.
    const bool hadFocus = m_nameField->hasFocus();
    m_nameField->hide();
    m_doneButton->hide();
    update();
    // Emitted last, after the header has left editing, so whatever the receiver does next finds it
    // in its normal state.
    emit renameCommitted(m_nameField->text(), hadFocus);
}

QRect FolderHeader::nameRect() const
{
    // Example: 8 + 14 + 6 + 16 + 6 puts the name at x = 50, ending 8 points before the right edge.
    const int x = horizontalPadding + chevronFrame + spacing + folderSide + spacing;
    return { x, 0, width() - x - horizontalPadding, height() };
}

void FolderHeader::placeEditor()
{
    const QRect name = nameRect();
    // The 22-point Done button takes the right end of the name area.
    const int doneX = name.right() + 1 - doneSide;
    m_doneButton->setGeometry(doneX, (height() - doneSide) / 2, doneSide, doneSide);
    const int fieldHeight = m_nameField->sizeHint().height();
    // The field fills the rest of the name area up to 6 points before the button, centred
    // vertically at its own preferred height.
    m_nameField->setGeometry(name.x(), (height() - fieldHeight) / 2, doneX - spacing - name.x(), fieldHeight);
}

void FolderHeader::resizeEvent(QResizeEvent* event)
{
    placeEditor();
    QWidget::resizeEvent(event);
}

void FolderHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor text = palette().color(QPalette::WindowText);
    // No hover wash while editing, so it does not show around the line edit.
    if (m_hovered && !m_editing) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), AppRowDelegate::cornerRadius, AppRowDelegate::cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, withAlpha(text, HoverHighlight::hoveredOpacity));
    }
    const qreal ratio = devicePixelRatioF();
    const QString chevron = m_folder.isExpanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    // The 10-point chevron is centred in a 14-point frame: x = 8 + 2 = 10.
    const int chevronX = horizontalPadding + (chevronFrame - chevronSide) / 2;
    painter.drawPixmap(chevronX, (height() - chevronSide) / 2,
        SymbolIcons::pixmap(chevron, QSize(chevronSide, chevronSide), text, ratio));
    const int folderX = horizontalPadding + chevronFrame + spacing;
    painter.drawPixmap(folderX, (height() - folderSide) / 2,
        SymbolIcons::pixmap(QStringLiteral("folder"), QSize(folderSide, folderSide), secondaryText(palette()), ratio));
    // While editing, the line edit covers the name, so the name is not drawn under it.
    if (m_editing)
        return;
    const QRect name = nameRect();
    painter.setPen(text);
    painter.drawText(name, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        fontMetrics().elidedText(m_folder.name, Qt::ElideRight, name.width()));
}

void FolderHeader::mousePressEvent(QMouseEvent* event)
{
    // While editing, a click only places the cursor in the field and does not toggle the folder.
    if (event->button() == Qt::LeftButton && !m_editing)
        emit toggleRequested();
    // Accepted in every case, so the press never passes to the list viewport beneath the header.
    event->accept();
}

void FolderHeader::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("Rename folder"), this, &FolderHeader::startEditing);
    menu.addAction(tr("Delete folder"), this, &FolderHeader::deleteRequested);
    menu.exec(event->globalPos());
}

void FolderHeader::enterEvent(QEnterEvent* event)
{
    // The hover flag only drives the wash in paintEvent.
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void FolderHeader::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}
