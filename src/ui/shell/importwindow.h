#pragma once
// The import window: which file is read, the options (Normal or Merge, what the log reports,
// what happens to weapons that are not found) and the selection of sections; OK runs the import
// under the progress window and shows the conversion log.
//
// Selection: with no group ticked the whole file is converted; once a group is ticked, only the
// ticked groups are, and within them only the ticked General parts and the selected list items.

#include "rules/importoptions.h"
#include "rules/importrun.h"

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

namespace qrvn::ui {

class Prompter;
class FilePicker;
class HelpProvider;
class PrintSetup;
class SettingsDocument;
class TF_Logview;
class TStatusForm;

class TF_Import final : public QDialog
{
    Q_OBJECT

public:
    struct Context
    {
        SettingsDocument& document;
        Prompter& prompter;
        FilePicker& picker;
        HelpProvider& help;
        PrintSetup& printSetup;
        QString versionText;
    };

    TF_Import(const QString& importFile, const Context& context, QWidget* parent = nullptr);
    ~TF_Import() override;

    QString importFile() const { return m_file; }
    /// The options and selection as the menu and the controls stand.
    core::ImportOptions options() const;
    QMenu* optionsMenu() const { return m_options; }
    QString modeLine() const;

    /// OK: the whole import. Returns the outcome; after a converted import the log was shown and
    /// the window closed.
    core::ImportStatus runImport();

    /// How the log viewer is shown (modal by default); tests act on it instead.
    void setLogPresenter(std::function<void(TF_Logview&)> presenter) { m_presentLog = std::move(presenter); }

signals:
    /// A progress window was made for the import (tests press its Cancel from here).
    void statusFormCreated(qrvn::ui::TStatusForm* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGroups(QWidget* box);
    void buildTabs();
    void buildOptionsMenu();
    void groupToggled(std::size_t group, bool on);
    void showLog(std::vector<std::string> log, std::vector<std::filesystem::path> inputs);

    QString m_file;
    Context m_context;
    QLabel* m_mode = nullptr;
    QCheckBox* m_all = nullptr;
    std::array<QCheckBox*, core::kImportGroupCount> m_groups{};
    std::array<QCheckBox*, core::kGeneralPartCount> m_generalParts{};
    std::array<QListWidget*, core::kImportGroupCount> m_lists{};
    std::array<QWidget*, core::kImportGroupCount> m_tabPages{};
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_pageList = nullptr;  ///< the shown sub-sections, one line each
    QMenu* m_options = nullptr;
    QAction* m_merge = nullptr;
    QAction* m_logIncorrect = nullptr;
    QAction* m_logMissingKeys = nullptr;
    QAction* m_logMissingSections = nullptr;
    QAction* m_logSuccesses = nullptr;
    QAction* m_weaponNone = nullptr;
    std::function<void(TF_Logview&)> m_presentLog;
};

inline constexpr char kNormalModeLine[] = "Normal Import (Clears all Settings)";
inline constexpr char kMergeModeLine[] = "Merge Import (Only Changes Settings that are selected)";

}  // namespace qrvn::ui
