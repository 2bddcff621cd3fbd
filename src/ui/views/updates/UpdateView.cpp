/*
 * Shows one step of an update at a time in a single widget. Each show method first calls showStep
 * to reset the title, message, notes and progress bar, then calls showButtons to choose which
 * buttons are visible and which is the default. m_step holds the step's name for state(), and lets
 * showDownloading update the bar without resetting the step on every progress report. Clicks
 * become chosen, closeRequested or restartRequested, and the shared close button reads Cancel, OK
 * or Later depending on the step.
 */
#include "UpdateView.h"

#include "ReleaseNotesView.h"
#include "core/features/updates/UpdateItem.h"
#include "ui/views/common/PlainTextLabel.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int titlePixels = 15;

// Auto-default is off so that a button taking focus does not become the default; defaults are set
// only by showButtons and the show methods.
QPushButton* button(const QString& text, const QString& name)
{
    auto* made = new QPushButton(text);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

} // namespace

UpdateView::UpdateView(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel)
    , m_message(new PlainTextLabel)
    , m_notes(new ReleaseNotesView)
    , m_progress(new QProgressBar)
    , m_skip(button(tr("Skip This Version"), QStringLiteral("skip")))
    , m_later(button(tr("Remind Me Later"), QStringLiteral("later")))
    , m_install(button(tr("Install"), QStringLiteral("install")))
    , m_close(button(tr("OK"), QStringLiteral("close")))
    , m_restart(button(tr("Restart Pellux"), QStringLiteral("restart")))
{
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(titlePixels);
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    // Plain text keeps a title from ever being read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_progress->setTextVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_skip);
    buttons->addStretch();
    buttons->addWidget(m_later);
    buttons->addWidget(m_install);
    buttons->addWidget(m_close);
    buttons->addWidget(m_restart);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    // The notes take any spare height, and the stretch below the bar keeps the buttons at the
    // bottom when the notes are hidden.
    layout->addWidget(m_notes, 1);
    layout->addWidget(m_progress);
    layout->addStretch();
    layout->addLayout(buttons);

    // Skip maps to skip, Remind Me Later to dismiss, and Install to install; Cancel, OK and Later
    // all share the close button.
    connect(m_skip, &QPushButton::clicked, this, [this] { emit chosen(UpdateChoice::skip); });
    connect(m_later, &QPushButton::clicked, this, [this] { emit chosen(UpdateChoice::dismiss); });
    connect(m_install, &QPushButton::clicked, this, [this] { emit chosen(UpdateChoice::install); });
    connect(m_close, &QPushButton::clicked, this, &UpdateView::closeRequested);
    connect(m_restart, &QPushButton::clicked, this, &UpdateView::restartRequested);
    // The widget starts in the checking step, with only Cancel shown.
    showChecking();
}

void UpdateView::showChecking()
{
    showStep(QStringLiteral("checking"), tr("Checking for updates…"), {});
    // A 0..0 range makes the bar an indeterminate busy indicator, because a check reports no
    // progress.
    m_progress->setRange(0, 0);
    m_progress->show();
    m_close->setText(tr("Cancel"));
    showButtons({ m_close });
}

void UpdateView::showUpdateFound(const UpdateItem& item, const QString& currentVersion)
{
    showStep(QStringLiteral("found"), tr("A new version of Pellux is available!"),
        tr("Pellux %1 is now available — you have %2. Would you like to install it now?")
            .arg(item.displayVersion, currentVersion));
    // showStep has just cleared and hidden the notes, so they reappear only when the feed sent
    // some.
    m_notes->setMarkdown(item.releaseNotes);
    m_notes->setVisible(!item.releaseNotes.isEmpty());
    showButtons({ m_skip, m_later, m_install });
    // Set after showButtons, which clears every default and sets one itself only when a single
    // button is shown.
    m_install->setDefault(true);
}

void UpdateView::showUpToDate(const QString& currentVersion)
{
    showStep(QStringLiteral("upToDate"), tr("You're up to date!"),
        tr("Pellux %1 is currently the newest version available.").arg(currentVersion));
    m_close->setText(tr("OK"));
    showButtons({ m_close });
}

void UpdateView::showFailure(const QString& message)
{
    showStep(QStringLiteral("failure"), tr("Update Error"), message);
    m_close->setText(tr("OK"));
    showButtons({ m_close });
}

void UpdateView::showDownloading(qint64 received, qint64 total)
{
    // Only the first progress report enters the step; later reports update the bar alone and leave
    // the title and message untouched.
    if (m_step != u"downloading")
        showStep(QStringLiteral("downloading"), tr("Downloading update…"), {});
    // The bar counts in kibibytes: a package's bytes do not fit its int range.
    m_progress->setRange(0, int(std::max<qint64>(total / 1024, 1)));
    // Example: 5,000,000 of 10,485,760 bytes gives a range of 0..10240 and a value of 4882. The
    // floor of 1 stops a total under 1024 from making a 0..0 busy bar, and received is capped at
    // total.
    m_progress->setValue(int(std::min(received, total) / 1024));
    m_progress->show();
    m_close->setText(tr("Cancel"));
    showButtons({ m_close });
}

void UpdateView::showInstalling()
{
    showStep(
        QStringLiteral("installing"), tr("Installing update…"), tr("The package installer may ask for your password."));
    m_progress->setRange(0, 0);
    m_progress->show();
    // No buttons: nothing can be cancelled or closed while the installer runs.
    showButtons({});
}

void UpdateView::showInstalled(const QString& version)
{
    showStep(QStringLiteral("installed"), tr("Update installed"),
        tr("Pellux %1 has been installed. Restart Pellux to use it, or it takes over the next time Pellux starts.")
            .arg(version));
    m_close->setText(tr("Later"));
    showButtons({ m_close, m_restart });
    m_restart->setDefault(true);
}

QJsonObject UpdateView::state() const
{
    QStringList buttons;
    // isHidden rather than isVisible, so the list is right even while the window itself is off
    // screen; texts come in the fixed order skip, later, install, close, restart.
    for (const QPushButton* shown : { m_skip, m_later, m_install, m_close, m_restart })
        if (!shown->isHidden())
            buttons.append(shown->text());
    return { { QStringLiteral("step"), m_step }, { QStringLiteral("title"), m_title->text() },
        { QStringLiteral("message"), m_message->text() }, { QStringLiteral("notes"), m_notes->toPlainText() },
        { QStringLiteral("buttons"), QJsonArray::fromStringList(buttons) } };
}

// Resets everything steps share; callers must show notes or progress after this call, not before
// it, or they would be hidden again.
void UpdateView::showStep(const QString& step, const QString& title, const QString& message)
{
    m_step = step;
    m_title->setText(title);
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_notes->clear();
    m_notes->hide();
    m_progress->hide();
}

void UpdateView::showButtons(const QList<QPushButton*>& shown)
{
    for (QPushButton* each : { m_skip, m_later, m_install, m_close, m_restart }) {
        each->setVisible(shown.contains(each));
        each->setDefault(false);
    }
    // A lone button becomes the default: Cancel while checking or downloading, OK when up to date
    // or after a failure.
    if (shown.size() == 1)
        shown.first()->setDefault(true);
}
