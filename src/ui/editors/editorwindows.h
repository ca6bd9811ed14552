#pragma once
// Opens the editors: one window of each class at most, opened or focused by window number, the
// Settings menu, the toolbar, the View menu and the other editors' property buttons. Each editor
// takes part in the close-all sequence and shows its View menu item while it is open.

#include "editors/currentselection.h"
#include "shell/closeall.h"
#include "shell/services.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <map>
#include <memory>
#include <utility>

namespace qrvn::ui {

class BundlePictureSource;
class EditorWindow;
class FormView;
class GamePictures;
class RecordEditor;
class TMain;

/// The size of the small pictures in the Select menus and the weapon editor's carriers, and of the
/// superweapons' pictures in the Special Weapons editor.
inline constexpr QSize kMenuPicture{32, 24};
inline constexpr QSize kSuperweaponPicture{40, 30};

/// The superweapons' pictures beside their controls in the Special Weapons editor (nothing
/// without the game's art).
void attachSuperweaponPictures(FormView& view, const GamePictures& pictures);

class EditorWindows final : public QObject
{
    Q_OBJECT

public:
    EditorWindows(TMain& main, const Services& services);
    ~EditorWindows() override;

    /// Opens the editor of class `className` or brings it forward; shows record `record` when
    /// given (asking about the displayed record first). nullptr for an unknown class.
    EditorWindow* open(const QString& className, int record = 0);
    /// Opens the editor, shows record `record` (when over 0) after the editor's own question about
    /// the shown record's edits, then shows the page of its form's control `control` and puts the
    /// keyboard focus on it (a negative `control` focuses nothing in particular).
    EditorWindow* openAt(const QString& className, int record, int control);
    /// The open editor of that class, or nullptr.
    EditorWindow* editor(const QString& className) const;
    /// The open record editor of that class, or nullptr.
    RecordEditor* recordEditor(const QString& className) const;

    /// The pictures of the objects: the cameos from the player's own game files (the program's
    /// picture bundle still serves the crate animations).
    const GamePictures* pictureSource();

    /// The Current Selection window, once window number 50 has opened it.
    TF_CurrSel* currentSelection() const { return m_currentSelection; }

private:
    class Slot;
    void toggleCurrentSelection();
    /// The object the Current Selection window shows: the last one an open unit editor showed.
    std::pair<PictureSource::Kind, int> currentObject() const;
    void focus(QWidget* window);
    /// The weapon editor's row of the objects that carry weapon `weapon`.
    void showCarriers(RecordEditor& editor, int weapon);
    void watchViewItem(Slot& slot);

    TMain& m_main;
    Services m_services;
    std::map<QString, std::unique_ptr<Slot>> m_slots;
    std::unique_ptr<BundlePictureSource> m_pictures;
    std::unique_ptr<GamePictures> m_gamePictures;
    QPointer<TF_CurrSel> m_currentSelection;
    PictureSource::Kind m_lastShown = PictureSource::Kind::None;
    bool m_selectionWanted = false;  ///< the Current Selection window is open, not closed by the user
};

}  // namespace qrvn::ui
