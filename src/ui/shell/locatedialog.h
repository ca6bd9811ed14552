#pragma once
// "Find RedAlert Directory": choose the game folder and which executable runs the game.

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qrvn::ui {

class HelpProvider;

class TDirBrowserForm final : public QDialog
{
    Q_OBJECT

public:
    /// Starts in `folder` when it is given and exists, else in the home folder.
    TDirBrowserForm(const QString& folder, HelpProvider& help, QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    bool windowsEdition() const;
    /// Shows `folder` in the folder list and searches it.
    void setFolder(const QString& folder);

private:
    void search();
    void fillFolders();
    void enterFolder(const QString& name);

    HelpProvider& m_help;
    QString m_folder;
    QComboBox* m_drives;
    QLabel* m_path;
    QListWidget* m_folders;
    QRadioButton* m_windows;
    QRadioButton* m_dos;
    QLabel* m_status;
    QPushButton* m_ok;
};

}  // namespace qrvn::ui
