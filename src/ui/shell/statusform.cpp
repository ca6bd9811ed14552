/*
 * Shows the progress of a long operation that runs on the GUI thread. ShowProgress resets the
 * window and shows it, and SetProgress and SetStepText update it. Each update calls poll, which
 * runs queued events at most every 15 ms so that repaints and a click on Cancel get through; the
 * operation reads CancelPressed. WindowLock disables the other top-level windows while it lives.
 * CompileProgress and ImportProgress turn the core's step and advance calls into these form calls
 * and return false once Cancel has been pressed.
 */
#include "shell/statusform.h"

#include "platform/textconv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace qrvn::ui {

namespace {

// Queued events run at most this often inside a step (the polls come once per object).
constexpr qint64 kPollIntervalMs = 15;

}  // namespace

TStatusForm::TStatusForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("StatusForm"));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("GB_Subject"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("L_Label"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PB_Bar"));
    // A bar without the percentage text: with it, every change of the percentage repaints at once.
    m_bar->setTextVisible(false);
    m_secLabel = new QLabel(this);
    m_secLabel->setObjectName(QStringLiteral("L_SecLabel"));
    m_bar2 = new QProgressBar(this);
    m_bar2->setObjectName(QStringLiteral("PB_Bar2"));
    m_bar2->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("B_Cancel"));
    m_cancel->setVisible(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    for (QWidget* w : {static_cast<QWidget*>(m_title),
                       static_cast<QWidget*>(m_step),
                       static_cast<QWidget*>(m_bar),
                       static_cast<QWidget*>(m_secLabel),
                       static_cast<QWidget*>(m_bar2)})
        layout->addWidget(w);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // The height counts the Cancel button even while it is hidden, so showing the button never
    // resizes the window.
    setFixedSize(361, 107 + m_cancel->sizeHint().height());
    // Started here so that elapsed() has a meaning on the very first poll.
    m_sincePoll.start();
}

void TStatusForm::ShowProgress(
    const QString& title, const QString& stepText, int minimum, int maximum, bool cancelVisible)
{
    setWindowTitle(title);
    m_title->setText(title);
    // A maximum below the minimum collapses to an empty range: minimum 5 with maximum 3 gives 5..5
    // instead of an inverted bar.
    m_bar->setRange(minimum, std::max(minimum, maximum));
    m_bar->setValue(minimum);
    m_step->setText(stepText);
    m_cancelled = false;
    m_cancel->setVisible(cancelVisible);
    m_secLabel->clear();
    m_secLabel->setVisible(false);
    m_bar2->setVisible(false);
    if (!isVisible()) {
        if (const QScreen* screen = QApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
        show();
    }
    // repaint() draws at once, because the operation that follows may not return to the event loop
    // for a while.
    repaint();
    emit stepTextChanged(stepText);
    // The interval is bypassed here, so the fresh window is always shown and can receive a click
    // on Cancel.
    poll(true);
}

void TStatusForm::SetProgress(int position)
{
    // The position is clamped into the range: on 1..24, a position of 30 shows as 24 and 0 shows
    // as 1.
    m_bar->setValue(std::clamp(position, m_bar->minimum(), m_bar->maximum()));
    poll();
}

void TStatusForm::SetStepText(const QString& text)
{
    m_step->setText(text);
    emit stepTextChanged(text);
    poll();
}

void TStatusForm::SetRange(int minimum, int maximum)
{
    // Unlike the other setters, this does not poll; the next SetProgress does.
    m_bar->setRange(minimum, std::max(minimum, maximum));
}

QString TStatusForm::GetStepText() const
{
    return m_step->text();
}

void TStatusForm::poll(bool now)
{
    // With calls 10 ms apart, the second one returns here without running any events.
    if (!now && m_sincePoll.elapsed() < kPollIntervalMs)
        return;
    m_sincePoll.restart();
    // A Cancel click delivered here sets m_cancelled through the lambda connected in the
    // constructor.
    QCoreApplication::processEvents();
}

void TStatusForm::closeEvent(QCloseEvent* event)
{
    // The user cannot close it; the operation that made it releases it.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TStatusForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;  // Escape would close a dialog; only Cancel stops an operation
    QDialog::keyPressEvent(event);
}

// ---- the lock ----

WindowLock::WindowLock(const QWidget* keep)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Windows that are already disabled are skipped, so release never enables a window that
        // something else disabled.
        if (w == keep || !w->isEnabled())
            continue;
        w->setEnabled(false);
        // A QPointer becomes null if the window is deleted in the meantime, and release then skips
        // it.
        m_disabled.emplace_back(w);
    }
}

WindowLock::~WindowLock()
{
    release();
}

void WindowLock::release()
{
    for (const QPointer<QWidget>& w : m_disabled)
        if (w)
            w->setEnabled(true);
    // Clearing the list makes a second release, such as the destructor's after an explicit call,
    // do nothing.
    m_disabled.clear();
}

// ---- the adapters ----

bool CompileProgress::step(std::string_view what)
{
    // The caller's ShowProgress stands for the first step.
    if (++m_steps > 1) {
        // The second step moves the bar to 2, the third to 3, and every step from the 16th on
        // stays at 16.
        m_form.SetProgress(std::min(m_steps, 16));
        m_form.SetStepText(qs(what));
    }
    return !m_form.CancelPressed();
}

bool CompileProgress::advance(int, int)
{
    // The counts are ignored; advance only lets events through, within the limit on how often poll
    // runs them.
    m_form.poll();
    return !m_form.CancelPressed();
}

bool ImportProgress::step(std::string_view what)
{
    // This is set again on every step, so advance follows the lines only during the filtering
    // step.
    m_filtering = what == "Filtering out comments";
    if (!m_lock) {
        // The lock and the busy cursor are taken once, on the first step; `&m_form` keeps the
        // progress window itself enabled.
        m_lock.emplace(&m_form);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (m_filtering) {
        // m_maximum is reset so that the first advance of this run sets the range, even if its
        // total matches an earlier run's.
        m_maximum = 0;
        // The range 1..1 stands until advance knows how many lines there are.
        m_form.ShowProgress(QStringLiteral("Loading Settings"), qs(what), 1, 1, true);
    } else if (what == "Resetting Settings") {
        m_form.ShowProgress(QStringLiteral("Converting Settings"), qs(what), 1, 24, true);
    } else {
        m_form.SetStepText(qs(what));
    }
    return !m_form.CancelPressed();
}

void ImportProgress::finish()
{
    // The window is hidden on every call. The cursor is restored only when a lock was taken, so
    // calls stay paired with setOverrideCursor, and the destructor's second call does nothing.
    m_form.hide();
    if (!m_lock)
        return;
    m_lock.reset();
    QApplication::restoreOverrideCursor();
}

bool ImportProgress::advance(int done, int total)
{
    // The range is changed only when the total changes; a run whose total stays 500 sets it once.
    if (m_filtering && total != m_maximum) {
        m_maximum = total;
        m_form.SetRange(1, total);
    }
    // Outside filtering, done is shown on the 1..24 conversion range and clamped to it.
    m_form.SetProgress(done);
    return !m_form.CancelPressed();
}

}  // namespace qrvn::ui
