#pragma once
// The main window's find box: at the right of the menu bar, reached with Ctrl+K from any window
// (and Ctrl+F in the main window). What it finds comes from the core's finder; the results list
// under the box follows each keystroke, the arrows move in it, Enter (or a click) opens the editor
// on the record with the field focused, and Esc closes it.

#include "balance/finder.h"

#include <QObject>

#include <memory>
#include <vector>

class QLineEdit;
class QTreeWidget;

namespace qrvn::ui {

class EditorWindows;
class TMain;

class FindBox final : public QObject
{
    Q_OBJECT

public:
    FindBox(TMain& main, EditorWindows& editors);
    ~FindBox() override;

    QLineEdit* edit() const { return m_edit; }
    /// The results list (a window of its own under the box, shown while there are results).
    QTreeWidget* results() const { return m_results; }
    const std::vector<core::balance::FindResult>& found() const { return m_found; }

    /// Puts the keyboard focus in the box, its text selected, with the main window in front.
    void activate();
    /// Opens the editor of result `index` and closes the list.
    void choose(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void showResults();
    void closeResults();

    TMain& m_main;
    EditorWindows& m_editors;
    QLineEdit* m_edit = nullptr;
    QTreeWidget* m_results = nullptr;
    std::unique_ptr<core::balance::Finder> m_finder;  ///< made again after each change of the settings
    std::vector<core::balance::FindResult> m_found;
};

}  // namespace qrvn::ui
