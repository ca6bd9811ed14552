#pragma once
// "Find RedAlert Directory": choose the game folder and which executable runs the game. The folder
// is typed or pasted into its field, or picked with the desktop's own folder dialog.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qrvn::ui {

class FilePicker;
class HelpProvider;

class TDirBrowserForm final : public QDialog
{
    Q_OBJECT

public:
    /// Starts in `folder` when it is given and exists, else in the home folder.
    TDirBrowserForm(const QString& folder, HelpProvider& help, FilePicker& picker, QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    bool windowsEdition() const;
    /// Shows `folder` in the folder field and searches it.
    void setFolder(const QString& folder);

private:
    void search();
    void browse();

    HelpProvider& m_help;
    FilePicker& m_picker;
    QString m_folder;
    QLineEdit* m_path;
    QRadioButton* m_windows;
    QRadioButton* m_dos;
    QLabel* m_status;
    QPushButton* m_ok;
};

}  // namespace qrvn::ui
