#pragma once
// The shape every record editor shares (infantry, vehicles, structures, weapons, projectiles,
// warheads; lands, countries, difficulty levels and crate power-ups with Back and Next): a banner with the object's
// name, the Select menu and Reset menu, the form pages, and OK with the shared Save menu, Cancel and Help. The window
// keeps a working copy of its groups; nothing reaches the settings before a commit.

#include "editors/editorwindow.h"

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QPixmap;
class QPushButton;
class QToolButton;

namespace qrvn::core {
struct Preferences;
}

namespace qrvn::ui {

class Banner;
class HelpProvider;
class Prompter;
class SettingsDocument;

class RecordEditor final : public EditorWindow
{
    Q_OBJECT

public:
    RecordEditor(const core::editors::EditorForm& form,
                 SettingsDocument& document,
                 Prompter& prompter,
                 HelpProvider& help,
                 const core::Preferences& prefs,
                 const QString& programFolder,
                 QWidget* parent = nullptr);

    const core::editors::EditorForm& form() const override { return m_copy.form(); }
    FormView* view() const override { return m_view; }
    int currentRecord() const { return m_record; }
    const core::editors::WorkingCopy& workingCopy() const override { return m_copy; }

    /// Shows record `n`, asking about the displayed record's edits first; false when the user
    /// stayed (Cancel, or a store that failed).
    bool EZIndexClick(int n);
    /// The displayed controls differ from the working record.
    bool DataHasChanged() const override;
    /// Temporary save of the displayed record; false (with the message shown) when refused.
    bool SaveRec();
    /// Commit: temporary save of the displayed record, then the working copy into the settings.
    bool commit() override;
    void resetThis();
    void resetAll();
    /// "Save changes to ... currently being editted ...?" for another editor's property button:
    /// Yes stores the displayed record, No shows the working record again; false on Cancel.
    bool settleForPropertyButton(const QString& question);
    /// The displayed object's picture beside the Select box (a null picture hides it).
    void setPicture(const QPixmap& picture);
    /// Where the Select menu's small pictures come from: record → picture (null: none).
    void setMenuPictures(std::function<QPixmap(int record)> pictures);
    /// The weapon editor's row of the objects that carry the shown weapon: each one's small
    /// picture, or its identifier in a neutral tile, named in the tool tip.
    struct Carrier
    {
        QPixmap picture;
        QString id;
        QString name;
    };
    void setCarriers(const std::vector<Carrier>& carriers);

    // The close-all sequence.
    bool isOpen() const override { return isVisible(); }
    QString closeAllName() const override;
    bool hasUncommitted() const override { return DataHasChanged() || m_copy.storesPending(); }

signals:
    /// A property button asks for another editor on record `record`.
    void openEditor(const QString& className, int record);
    /// Record `record` of `group` is now displayed.
    void recordShown(qrvn::core::GroupId group, int record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Another window changed, undid or redid fields this window holds: the working copy and the
    /// displayed controls take them over; every other unsaved edit stays as it is.
    void settingsChanged(const SettingsDocument::Changed& change);
    void display(int n);
    void rememberPrerequisites();
    void wireStructureRules();
    void wireSoundPreview();
    void rebuildSelectMenu();
    void refreshCaption();
    void refreshWarnings();
    void popUpSaveMenu();
    void propertyButton(std::size_t index);
    void moveOverride(std::size_t index);
    QString recordName(int n) const;

    QString m_programFolder;
    class SoundPreview* m_sounds = nullptr;
    SettingsDocument& m_document;
    Prompter& prompter() const override { return m_prompter; }
    Prompter& m_prompter;
    HelpProvider& m_help;
    const core::Preferences& m_prefs;
    core::editors::WorkingCopy m_copy;
    core::SettingsBlock m_checked;  ///< the shown record as the controls describe it, for the checks
    int m_record = 1;
    FormView* m_view = nullptr;
    Banner* m_banner = nullptr;
    QLabel* m_picture = nullptr;
    QWidget* m_carriers = nullptr;
    std::function<QPixmap(int)> m_menuPictures;
    QToolButton* m_select = nullptr;
    QMenu* m_selectMenu = nullptr;
    QMenu* m_saveMenu = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
};

}  // namespace qrvn::ui
