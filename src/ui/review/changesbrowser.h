#pragma once
// The Changes Browser: the differences report in a coloured grid, kept current while the user
// edits, filtered by object, key or group, exported (text, Markdown, CSV, HTML) and printed. A
// double-click on a row asks for that object's editor on that setting.

#include "review/changesreview.h"
#include "review/diffreport.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qrvn::ui {

class FilePicker;
class GamePictures;
class HelpProvider;
class PrintSetup;
class Prompter;
class SettingsDocument;
class ReportModel;

/// The colour dialog, behind an interface so that tests answer it.
class ColourChooser
{
public:
    virtual ~ColourChooser() = default;
    /// The colour the user chose, or nothing on Cancel.
    virtual std::optional<QColor> choose(QWidget* parent, const QColor& initial, const QString& title) = 0;
};

/// The system's colour dialog.
class DialogColourChooser final : public ColourChooser
{
public:
    std::optional<QColor> choose(QWidget* parent, const QColor& initial, const QString& title) override;
};

/// A stored COLORREF as a colour, and back.
QColor colourOf(core::ColorRef c);
core::ColorRef colorRefOf(const QColor& c);

inline constexpr char kReportDocumentName[] = "Quorvane Changes Report";
inline constexpr char kExportFilter[] =
    "Text File|*.txt|Markdown|*.md|CSV File|*.csv|HTML File|*.html|JSON File|*.json|All Files|*.*";

class TChangesFrm final : public QWidget
{
    Q_OBJECT

public:
    TChangesFrm(SettingsDocument& document,
                Prompter& prompter,
                FilePicker& picker,
                HelpProvider& help,
                core::PreferencesStore& store,
                PrintSetup& printSetup,
                ColourChooser& colours,
                QWidget* parent = nullptr);
    ~TChangesFrm() override;

    /// The Compare button: builds the report; says so when there are no changes.
    void Compare();
    /// Called on every settings change: builds the report again without any message.
    void refresh();

    /// Writes the shown rows to a file the user names, in the format of its extension or filter.
    bool exportReport();
    /// Prints the boxed text report in landscape through the print setup; false on Cancel.
    bool printReport();

    core::ReportSource source() const;
    const core::ChangesBrowserOptions& options() const { return m_options; }
    /// The rows the grid shows (the filter applied).
    const std::vector<core::ReportRow>& shownRows() const { return m_shown; }
    QTableView* grid() const { return m_grid; }
    /// Object headings show the object's small picture from these (none when null).
    void setPictures(const GamePictures* pictures);
    void setFilterText(const QString& text);

signals:
    /// A row was double-clicked (or Enter pressed on it).
    void rowActivated(const qrvn::core::ReportRow& row);
    void visibilityChanged(bool visible);
    /// The Extra Rules button.
    void extraRulesRequested();
    /// The History button.
    void historyRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildMenus(QWidget* bar);
    void run(bool automatic);
    void applyFilter();
    void updateSourceItems();
    void storeOptions();
    void chooseColour(core::ColorRef core::ChangesBrowserOptions::*member, const QString& title);
    void setVerbose(bool on);
    void activate(int row);
    std::vector<std::string> textLines() const;

    SettingsDocument& m_document;
    Prompter& m_prompter;
    FilePicker& m_picker;
    HelpProvider& m_help;
    core::PreferencesStore& m_store;
    PrintSetup& m_printSetup;
    ColourChooser& m_colours;
    core::ChangesBrowserOptions m_options;
    std::vector<core::ReportRow> m_rows;
    std::vector<core::ReportRow> m_shown;
    core::ReportSource m_builtFrom = core::ReportSource::Defaults;
    ReportModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_filter = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_print = nullptr;
    QAction* m_againstDefaults = nullptr;
    QAction* m_againstSaved = nullptr;
    QAction* m_onlyTitles = nullptr;
    QAction* m_sameColour = nullptr;
    QAction* m_verbose = nullptr;
    bool m_building = false;
};

}  // namespace qrvn::ui
