#pragma once
// "Compile as Remastered Mod": what the mod is called and where it goes. The dialog only gathers
// the answers and checks them (a name, a version X.Y with X at least 1, an existing folder); the
// compile command writes the folder. The folder starts as the Remastered Collection's own mods
// folder under the user's documents when it exists there.

#include "rules/modfolder.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qrvn::ui {

class FilePicker;
class Prompter;

class RemasteredModDialog final : public QDialog
{
    Q_OBJECT

public:
    /// `author` and `description` start as the settings' own; `documents` is the user's documents
    /// folder, where the Remastered Collection keeps its mods.
    RemasteredModDialog(Prompter& prompter,
                        FilePicker& picker,
                        const QString& documents,
                        const QString& author,
                        const QString& description,
                        QWidget* parent = nullptr);

    /// The mod as the fields give it; check() says whether it can be written.
    core::ModFolderRequest request() const;
    /// Why the answers cannot be used, or an empty text.
    QString problem() const;
    /// OK: accepted only when problem() is empty; otherwise the problem is shown.
    void accept() override;

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* authorEdit() const { return m_author; }
    QLineEdit* versionEdit() const { return m_version; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QLineEdit* folderEdit() const { return m_folder; }
    QCheckBox* workshopCheck() const { return m_workshop; }

private:
    void browse();
    void updatePreview();

    Prompter& m_prompter;
    FilePicker& m_picker;
    QLineEdit* m_name;
    QLineEdit* m_author;
    QLineEdit* m_version;
    QLineEdit* m_description;
    QLineEdit* m_folder;
    QCheckBox* m_workshop;
    QLabel* m_preview;
};

inline constexpr char kModFolderMissing[] = "Choose the folder the mod goes into.";
inline constexpr char kModFolderNotFound[] = "The folder \"%1\" does not exist.";
inline constexpr char kModVersionProblem[] =
    "The version must be X.Y in whole numbers, X at least 1 (the Remastered Collection refuses 0).";

}  // namespace qrvn::ui
