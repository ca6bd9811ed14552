#pragma once
// Opens the File Editor (the main window's text editor handler), and keeps the hints window, the
// welcome window and the tips: the hints library is loaded once from the program's folder, the
// hints window follows whichever window is active, and the start timer shows the windows the
// preferences ask for.

#include "shell/services.h"
#include "utilities/hintslibrary.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace qrvn::ui {

class TF_Hints;
class TF_Welcome;
class TF_WordPro;
class TMain;

class TextAndHintsWindows final : public QObject
{
    Q_OBJECT

public:
    TextAndHintsWindows(TMain& main, const Services& services);
    ~TextAndHintsWindows() override;

    /// The File Editor on `file`, shown application modal; nullptr (after the error message)
    /// when the file cannot be read.
    TF_WordPro* openTextEditor(const QString& file);
    TF_WordPro* textEditor() const;

    const HintsLibrary& library() const { return m_library; }
    /// The hints window, created (hidden) on first use.
    TF_Hints* hintsWindow();
    /// Window number 33: shows the hints window or hides it.
    void toggleHints();
    /// The hint topic of `window` and the count (record) it sends; topic 0 for none.
    std::pair<std::uint32_t, std::uint32_t> topicOf(QWidget* window) const;

    /// The welcome window, not yet shown (the start shows it modally).
    TF_Welcome* createWelcome();
    /// "&Show Me" of tip `tip`: opens the window it talks about and points at the controls.
    void showMe(int tip);
    /// Moves the welcome window below the main window and clear of the hints window.
    void placeWelcome(QWidget& welcome) const;

private:
    void prepareStartWindows();
    void startTimerDone();
    void windowActivated();
    void showTopicOf(QWidget* window);
    bool settleEditors();
    void reopenEditors();

    TMain& m_main;
    Services m_services;
    HintsLibrary m_library;
    QPointer<TF_Hints> m_hints;
    QPointer<TF_Welcome> m_welcome;  ///< made while the start timer runs, shown when it has run
    QPointer<TF_WordPro> m_textEditor;
    QStringList m_reopen;
    QSet<QObject*> m_followed;  ///< record editors whose record changes reach the hints window
    bool m_placed = false;
    bool m_startDone = false;  ///< the start timer has run
};

}  // namespace qrvn::ui
