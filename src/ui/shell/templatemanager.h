#pragma once
// The template manager: lists the user's templates and those shipped with the program, shows
// their header information, deletes the user's ones and starts new settings from any.

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace qrvn::ui {

class HelpProvider;
class Prompter;

class TF_TempMan final : public QDialog
{
    Q_OBJECT

public:
    enum class Result
    {
        Nothing,
        Create,
        CreateBasedOn
    };

    /// `folder` holds the user's templates (created when missing); `shippedFolder` those that came
    /// with the program, listed too but never deleted (a user's template of the same name wins).
    TF_TempMan(const QString& folder,
               const QString& shippedFolder,
               Prompter& prompter,
               HelpProvider& help,
               QWidget* parent = nullptr);

    Result result() const { return m_result; }
    QString chosenFile() const { return m_chosen; }
    /// Selects the template named `name` (tests, keyboard).
    void selectTemplate(const QString& name);

    void deleteTemplate();
    void useTemplate();

private:
    void fillList();
    void showInfo();
    void setInfoVisible(bool visible);
    QString selectedPath() const;

    QString m_folder;
    QString m_shippedFolder;
    Prompter& m_prompter;
    QPushButton* m_delete;
    Result m_result = Result::Nothing;
    QString m_chosen;
    QListWidget* m_list;
    QCheckBox* m_seeInfo;
    QWidget* m_info;
    QLabel* m_author;
    QLabel* m_version;
    QLabel* m_created;
    QLabel* m_template;
    QLabel* m_description;
};

}  // namespace qrvn::ui
