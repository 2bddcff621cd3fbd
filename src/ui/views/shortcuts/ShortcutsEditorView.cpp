/*
 * Edits the pinned shortcuts of one bundle ID. m_shortcuts is a working copy read from
 * PreferencesStore at construction; rows edit it in place by id, while add and remove change it
 * and rebuild every row. persist writes the entries with both fields filled back into the full
 * shortcut map. A file chooser can be passed in, otherwise the static file dialog is used, and
 * done stores a filled entry row before calling onClose.
 */
#include "ShortcutsEditorView.h"

#include "core/services/PreferencesStore.h"
#include "ui/views/common/Divider.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SecondaryText.h"
#include "ui/views/common/SymbolButton.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUuid>

namespace {

// The list area is fixed at 150 pixels high, and further rows scroll.
constexpr int listHeight = 150;

// A text of only whitespace counts as blank, both for adding and for storing.
bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The edit has no parent here; it gets one when a layout places it.
QLineEdit* field(const QString& placeholder, const QString& text = {})
{
    auto* edit = new QLineEdit(text);
    edit->setPlaceholderText(placeholder);
    return edit;
}

} // namespace

ShortcutsEditorView::ShortcutsEditorView(PreferencesStore& preferences, QString bundleID, const QString& appName,
    std::function<void()> onClose, ChooseFile chooseFile, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_bundleID(std::move(bundleID))
    , m_onClose(std::move(onClose))
    , m_chooseFile(chooseFile ? std::move(chooseFile) : ChooseFile(&ShortcutsEditorView::chooseWithFileDialog))
    , m_shortcuts(preferences.pinnedShortcuts().value(m_bundleID))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* title = new PlainTextLabel(QStringLiteral("Shortcuts for ") + appName);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    column->addWidget(title);
    auto* caption = new QLabel(QStringLiteral(
        "Files, folders, or links (https://…) added to this app's right-click menu. They open with the app."));
    caption->setWordWrap(true);
    column->addWidget(caption);

    // Page 0 is the empty note and page 1 the scrolling list; rebuildRows picks between them.
    m_listOrEmpty = new QStackedWidget;
    auto* empty = new QLabel(QStringLiteral("No shortcuts yet — add one below."));
    empty->setContentsMargins(0, 6, 0, 6);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(listHeight);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    // This trailing stretch keeps the rows at the top, and rebuildRows leaves it as the last item.
    m_rows->addStretch();
    scroll->setWidget(rows);
    m_listOrEmpty->addWidget(empty);
    m_listOrEmpty->addWidget(scroll);
    column->addWidget(m_listOrEmpty);
    new SecondaryText(this, { caption, empty });

    column->addWidget(new Divider(Qt::Horizontal));
    column->addWidget(makeEntryRow());

    auto* closing = new QHBoxLayout;
    closing->addStretch();
    auto* doneButton = new QPushButton(QStringLiteral("Done"));
    doneButton->setDefault(true);
    connect(doneButton, &QPushButton::clicked, this, &ShortcutsEditorView::done);
    closing->addWidget(doneButton);
    column->addLayout(closing);
    column->addStretch();
    rebuildRows();
}

QWidget* ShortcutsEditorView::makeEntryRow()
{
    auto* entry = new QWidget;
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_newName = field(QStringLiteral("Name"));
    m_newTarget = field(QStringLiteral("Path or URL"));
    auto* chooseButton = new QPushButton(QStringLiteral("Choose…"));
    m_addButton = new QPushButton(QStringLiteral("Add"));
    // Return belongs to "Done", which adds a filled-in entry first.
    chooseButton->setAutoDefault(false);
    m_addButton->setAutoDefault(false);
    for (QWidget* part : std::initializer_list<QWidget*> { m_newName, m_newTarget, chooseButton, m_addButton })
        row->addWidget(part);
    connect(m_newName, &QLineEdit::textChanged, this, &ShortcutsEditorView::updateAddButton);
    connect(m_newTarget, &QLineEdit::textChanged, this, &ShortcutsEditorView::updateAddButton);
    connect(chooseButton, &QPushButton::clicked, this, &ShortcutsEditorView::choose);
    connect(m_addButton, &QPushButton::clicked, this, &ShortcutsEditorView::add);
    // Both fields start empty, so Add starts disabled.
    updateAddButton();
    return entry;
}

QWidget* ShortcutsEditorView::makeRow(const PinnedShortcut& shortcut)
{
    auto* widget = new QWidget;
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* name = field(QStringLiteral("Name"), shortcut.name);
    auto* target = field(QStringLiteral("Path or URL"), shortcut.target);
    auto* trash = new SymbolButton(QStringLiteral("trash"), 14, 4);
    trash->setToolTip(QStringLiteral("Remove"));
    row->addWidget(name);
    row->addWidget(target);
    row->addWidget(trash);
    // The id is captured by value, so the handlers find their entry wherever it sits after other
    // rows are added or removed.
    const QString id = shortcut.id;
    // Builds one handler per member pointer; it listens to textEdited, which fires only on typing,
    // so filling the field above writes nothing back, and edits change m_shortcuts but not the
    // store.
    const auto edit = [this, id](auto member) {
        return [this, id, member](const QString& text) {
            for (PinnedShortcut& item : m_shortcuts)
                if (item.id == id)
                    item.*member = text;
        };
    };
    connect(name, &QLineEdit::textEdited, this, edit(&PinnedShortcut::name));
    connect(target, &QLineEdit::textEdited, this, edit(&PinnedShortcut::target));
    // Queued: the button goes with its row.
    connect(
        trash, &QAbstractButton::clicked, this, [this, id] { remove(id); }, Qt::QueuedConnection);
    return widget;
}

void ShortcutsEditorView::rebuildRows()
{
    // Removes every item but the final stretch; deleting a row's widget also deletes its fields
    // and button.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Rows are inserted before the stretch, in the list's order.
    for (qsizetype i = 0; i < m_shortcuts.size(); ++i)
        m_rows->insertWidget(int(i), makeRow(m_shortcuts.at(i)));
    m_listOrEmpty->setCurrentIndex(m_shortcuts.isEmpty() ? 0 : 1);
}

void ShortcutsEditorView::updateAddButton()
{
    m_addButton->setEnabled(canAdd());
}

bool ShortcutsEditorView::canAdd() const
{
    return !isBlank(m_newName->text()) && !isBlank(m_newTarget->text());
}

void ShortcutsEditorView::add()
{
    if (!canAdd())
        return;
    // The new id is a UUID in upper case without braces, and both texts are stored trimmed.
    m_shortcuts.append({ QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), m_newName->text().trimmed(),
        m_newTarget->text().trimmed() });
    m_newName->clear();
    m_newTarget->clear();
    // persist also stores any edits typed into the other rows until now.
    rebuildRows();
    persist();
}

void ShortcutsEditorView::choose()
{
    // Cancelling or an empty path leaves both fields as they were.
    const std::optional<QString> chosen = m_chooseFile(this);
    if (!chosen || chosen->isEmpty())
        return;
    m_newTarget->setText(*chosen);
    // A blank name is filled from the file name, so "/tmp/notes.txt" gives "notes.txt"; a typed
    // name is kept.
    if (isBlank(m_newName->text()))
        m_newName->setText(QFileInfo(*chosen).fileName());
}

std::optional<QString> ShortcutsEditorView::chooseWithFileDialog(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Choose"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling or a selection of no files gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void ShortcutsEditorView::remove(const QString& id)
{
    // Every entry with this id goes; an unknown id changes nothing but still rebuilds and stores.
    m_shortcuts.removeIf([&](const PinnedShortcut& shortcut) { return shortcut.id == id; });
    rebuildRows();
    persist();
}

void ShortcutsEditorView::done()
{
    // add does nothing unless both entry fields are filled, so an empty entry row just stores and
    // closes.
    add();
    persist();
    if (m_onClose)
        m_onClose();
}

// Rows left blank stay in the editor but are never stored.
void ShortcutsEditorView::persist()
{
    QList<PinnedShortcut> kept;
    for (const PinnedShortcut& shortcut : std::as_const(m_shortcuts))
        if (!isBlank(shortcut.name) && !isBlank(shortcut.target))
            kept.append(shortcut);
    PinnedShortcutMap all = m_preferences.pinnedShortcuts();
    // When nothing is kept, the bundle's key is removed rather than stored with an empty list.
    if (kept.isEmpty())
        all.remove(m_bundleID);
    else
        all.insert(m_bundleID, kept);
    // The whole map is written back, with the other bundles' entries as just read from the store.
    m_preferences.setPinnedShortcuts(all);
}
