#pragma once
// "Toolbar Editor": which buttons the main window's toolbar shows and in which order. The
// current list is edited by dragging (from the available list to add, within the list to move,
// onto the available list to remove) or from the keyboard: the move, add and remove buttons,
// Delete in the current list and Enter in the available list.

#include "shell/services.h"

#include <QDialog>
#include <QListWidget>

#include <string>
#include <vector>

class QMenu;
class QMimeData;
class QPushButton;

namespace qrvn::ui {

class TMain;

/// One of the editor's two lists; a drop is handed to the editor as (source list, source row,
/// window number, target row: -1 below the last entry).
class ToolbarButtonList final : public QListWidget
{
    Q_OBJECT

public:
    ToolbarButtonList(bool current, QWidget* parent);
    bool isCurrentList() const { return m_current; }

signals:
    void dropped(bool fromCurrent, int sourceRow, int number, int targetRow);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(const QMimeData* mime) const;
    bool m_current;
};

class TF_TBEdit final : public QDialog
{
    Q_OBJECT

public:
    TF_TBEdit(TMain& main, const Services& services, QWidget* parent = nullptr);

    /// The current list's window numbers, in order.
    std::vector<int> currentButtons() const;
    ToolbarButtonList* currentList() const { return m_currentList; }
    ToolbarButtonList* availableList() const { return m_available; }

    // The edits that dragging and the keyboard both make.
    /// Inserts `number` before `row` (at the end for -1) and selects it.
    void insertButton(int number, int row);
    /// Moves entry `from` to the place of entry `to`; the entries between shift by one.
    void moveButton(int from, int to);
    void removeButton(int row);

    void apply();
    void resetToPrevious();
    void resetToOriginal();

private:
    void loadCurrent();
    void handleDrop(bool fromCurrent, int sourceRow, int number, int targetRow);
    void addSelected();
    void refreshButtons();

    TMain& m_main;
    Services m_services;
    std::string m_previous;
    ToolbarButtonList* m_currentList;
    ToolbarButtonList* m_available;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_add;
    QPushButton* m_remove;
    QMenu* m_resetMenu;
};

/// What dragging an entry carries: the list it comes from, its row and its window number.
QMimeData* toolbarEntryData(bool fromCurrent, int row, int number);

/// The caption of a list entry: the button's caption, or "Seperator" for 0.
QString toolbarEntryText(int number);

}  // namespace qrvn::ui
