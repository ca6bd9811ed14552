#pragma once
// The progress window of a compile or an import, and what goes with it: the adapters that let the
// core's progress calls drive it, and the lock that disables every other window meanwhile.

#include "rules/progress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qrvn::ui {

/// A small window without title-bar buttons: title, step text, bar, a second text and bar
/// (always hidden here) and Cancel. Cancel only sets a flag that the running operation polls.
class TStatusForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TStatusForm(QWidget* parent = nullptr);

    /// Shows the window afresh: caption and title, range with the bar at `minimum`, step text,
    /// Cancel shown or hidden, the cancel flag cleared, the second text and bar emptied and hidden.
    void ShowProgress(const QString& title, const QString& stepText, int minimum, int maximum, bool cancelVisible);
    /// A position beyond the maximum shows as a full bar.
    void SetProgress(int position);
    void SetStepText(const QString& text);
    /// The main bar's range, for a run whose length is known only once it has begun.
    void SetRange(int minimum, int maximum);
    QString GetStepText() const;
    bool CancelPressed() const { return m_cancelled; }
    /// Lets queued events run (repaint, a click on Cancel), at most every few milliseconds.
    void poll(bool now = false);

signals:
    /// A new step text is shown; tests press Cancel from here.
    void stepTextChanged(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_step = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_secLabel = nullptr;
    QProgressBar* m_bar2 = nullptr;
    QPushButton* m_cancel = nullptr;
    QElapsedTimer m_sincePoll;
    bool m_cancelled = false;
};

/// Disables every enabled top-level window except `keep` for its lifetime, and enables again
/// exactly those it disabled, on every way out.
class WindowLock
{
public:
    explicit WindowLock(const QWidget* keep = nullptr);
    ~WindowLock();
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;
    void release();

private:
    std::vector<QPointer<QWidget>> m_disabled;
};

/// A compile's progress: the caller has shown "Compiling Settings" on position 1; each further
/// step moves the bar on by one (the Aftermath step shares the mission steps' position 16).
class CompileProgress final : public core::Progress
{
public:
    explicit CompileProgress(TStatusForm& form)
        : m_form(form)
    {}
    bool step(std::string_view what) override;
    bool advance(int done, int total) override;

private:
    TStatusForm& m_form;
    int m_steps = 0;
};

/// An import's progress: "Loading Settings" over the lines while comments are filtered (Cancel
/// counts here), then "Converting Settings" over the 24 conversion steps. Other windows are
/// locked and the busy cursor shown from the first step until finish().
class ImportProgress final : public core::Progress
{
public:
    explicit ImportProgress(TStatusForm& form)
        : m_form(form)
    {}
    ~ImportProgress() override { finish(); }
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;
    bool step(std::string_view what) override;
    bool advance(int done, int total) override;
    /// Hides the progress window, enables the other windows and restores the cursor.
    void finish();

private:
    TStatusForm& m_form;
    std::optional<WindowLock> m_lock;
    bool m_filtering = false;
    int m_maximum = 0;
};

}  // namespace qrvn::ui
