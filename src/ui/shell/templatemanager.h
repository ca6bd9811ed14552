#pragma once
// The template manager: lists the templates of the template folder, shows their header
// information, deletes them and starts new settings from them.

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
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

    TF_TempMan(const QString& folder, Prompter& prompter, HelpProvider& help, QWidget* parent = nullptr);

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
    Prompter& m_prompter;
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
