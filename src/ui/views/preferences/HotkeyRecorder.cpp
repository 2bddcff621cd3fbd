#include "HotkeyRecorder.h"

#include "core/features/hotkeys/HotkeyStoring.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SymbolIcons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include <functional>

namespace {

constexpr int markSide = 14;

// Qt's editor goes on taking up to four keys in a row, and a second later says it is done; a hotkey
// is one key, so the first one ends the recording at once.
class OneKeyEdit : public QKeySequenceEdit {
public:
    using QKeySequenceEdit::QKeySequenceEdit;

    std::function<void(const QKeySequence&)> recorded;
    std::function<void()> cancelled;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            cancelled();
            return;
        }
        QKeySequenceEdit::keyPressEvent(event);
        if (keySequence().isEmpty())
            return; // modifiers alone so far
        const QKeySequence first(keySequence()[0]);
        setKeySequence(first); // ends the recording
        recorded(first);
    }
};

} // namespace

HotkeyRecorder::HotkeyRecorder(const QString& label, const QString& name, HotkeyStoring& hotkeys, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_hotkeys(hotkeys)
    , m_editor(new OneKeyEdit(this))
    , m_clear(new QToolButton(this))
    , m_held(new QLabel(this))
{
    auto* editor = static_cast<OneKeyEdit*>(m_editor);
    editor->setObjectName(name);
    editor->recorded = [this](const QKeySequence& sequence) {
        m_editor->clearFocus();
        store(sequence);
    };
    editor->cancelled = [this] {
        m_editor->clearFocus();
        showStored();
    };
    // Leaving without a key leaves the editor empty; the shortcut is still the stored one.
    connect(m_editor, &QKeySequenceEdit::editingFinished, this, &HotkeyRecorder::showStored);
    m_clear->setText(tr("Clear"));
    m_clear->setToolTip(tr("No shortcut"));
    m_clear->setAutoRaise(true);
    connect(m_clear, &QToolButton::clicked, this, [this] { store({}); });
    m_held->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(markSide, markSide),
        QColor(0xff, 0x9f, 0x0a), devicePixelRatioF()));
    m_held->setToolTip(tr("Another program uses this shortcut, so it does not reach Pellux"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PlainTextLabel(label, this));
    layout->addStretch(1);
    layout->addWidget(m_held);
    layout->addWidget(m_editor);
    layout->addWidget(m_clear);

    showStored();
    connect(&hotkeys, &HotkeyStoring::changed, this, [this](const QString& changed) {
        if (changed == m_name)
            showStored();
    });
}

// Closing a window moves the focus out of the editor, which then finishes editing: by then only
// the QWidget part of the recorder is left to hear it.
HotkeyRecorder::~HotkeyRecorder()
{
    m_editor->disconnect(this);
}

void HotkeyRecorder::showStored()
{
    const QString stored = m_hotkeys.sequence(m_name);
    m_held->setVisible(m_hotkeys.isHeldElsewhere(m_name));
    m_clear->setEnabled(!stored.isEmpty());
    const QKeySequence sequence = QKeySequence::fromString(stored, QKeySequence::PortableText);
    if (sequence != m_editor->keySequence()) {
        const QSignalBlocker quiet(m_editor);
        m_editor->setKeySequence(sequence);
    }
}

void HotkeyRecorder::store(const QKeySequence& sequence)
{
    m_hotkeys.setSequence(m_name, sequence.toString(QKeySequence::PortableText));
}
