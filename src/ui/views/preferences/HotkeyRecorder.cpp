#include "HotkeyRecorder.h"

#include "core/features/hotkeys/HotkeyStoring.h"
#include "ui/views/common/PlainTextLabel.h"
#include "ui/views/common/SymbolIcons.h"

#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QSignalBlocker>

namespace {

constexpr int markSide = 14;

} // namespace

HotkeyRecorder::HotkeyRecorder(const QString& label, const QString& name, HotkeyStoring& hotkeys, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_hotkeys(hotkeys)
    , m_editor(new QKeySequenceEdit(this))
    , m_held(new QLabel(this))
{
    m_editor->setObjectName(name);
    m_editor->setClearButtonEnabled(true);
    m_held->setPixmap(SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(markSide, markSide),
        QColor(0xff, 0x9f, 0x0a), devicePixelRatioF()));
    m_held->setToolTip(tr("Another program uses this shortcut, so it does not reach Pellux"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PlainTextLabel(label, this));
    layout->addStretch(1);
    layout->addWidget(m_held);
    layout->addWidget(m_editor);

    showStored();
    connect(&hotkeys, &HotkeyStoring::changed, this, [this](const QString& changed) {
        if (changed == m_name)
            showStored();
    });
    connect(m_editor, &QKeySequenceEdit::keySequenceChanged, this, &HotkeyRecorder::recorded);
}

void HotkeyRecorder::showStored()
{
    m_held->setVisible(m_hotkeys.isHeldElsewhere(m_name));
    const QKeySequence stored = QKeySequence::fromString(m_hotkeys.sequence(m_name), QKeySequence::PortableText);
    if (stored != m_editor->keySequence()) {
        const QSignalBlocker quiet(m_editor);
        m_editor->setKeySequence(stored);
    }
}

// The editor would go on taking up to four keys in a row; a hotkey is one, so the first ends it.
void HotkeyRecorder::recorded(const QKeySequence& sequence)
{
    if (!sequence.isEmpty())
        m_editor->clearFocus();
    const QString text
        = sequence.isEmpty() ? QString() : QKeySequence(sequence[0]).toString(QKeySequence::PortableText);
    m_hotkeys.setSequence(m_name, text);
}
