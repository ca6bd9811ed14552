#pragma once
// Opens the review windows: the Changes Browser (window 3, the Utilities menu, its View menu item)
// and the Quick Index (window 22, the View menu's tick). The browser follows every change of the
// settings; both open the editors on the object (and setting) the user picks.

#include "review/changesbrowser.h"
#include "review/extrarules.h"
#include "review/historywindow.h"
#include "review/quickindex.h"
#include "shell/services.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace qrvn::ui {

class EditorWindow;
class PrintSetup;
class TMain;

class ReviewWindows final : public QObject
{
    Q_OBJECT

public:
    /// `colours` stands in for the colour dialog (tests); the system's dialog when null.
    ReviewWindows(TMain& main, const Services& services, PrintSetup& printSetup, ColourChooser* colours = nullptr);
    ~ReviewWindows() override;

    TChangesFrm* browser() const { return m_browser; }
    TF_QI* quickIndex() const { return m_quickIndex; }

    /// Opens the browser, or brings it forward.
    TChangesFrm* openBrowser();
    void toggleQuickIndex();
    /// The Extra Rules window (the Settings menu, the browser), or brings it forward.
    TF_ExtraRules* openExtraRules();
    TF_ExtraRules* extraRules() const { return m_extraRules; }
    /// The History window (the View menu, the browser), or brings it forward.
    HistoryWindow* openHistory();
    HistoryWindow* history() const { return m_history; }
    /// The editor of a report row's object, on its record, with the row's control focused.
    EditorWindow* openRow(const core::ReportRow& row);
    /// The editor of an object: infantry, structures or vehicles.
    EditorWindow* openObject(core::GroupId group, int record);

private:
    void focus(QWidget* window);
    /// The Quick Index window, hidden.
    void makeQuickIndex();

    TMain& m_main;
    Services m_services;
    PrintSetup& m_printSetup;
    std::unique_ptr<DialogColourChooser> m_systemColours;
    ColourChooser* m_colours;
    QPointer<TChangesFrm> m_browser;
    QPointer<TF_QI> m_quickIndex;
    const GamePictures* m_quickIndexPictures = nullptr;
    bool m_quickIndexShown = false;  ///< placed beside the main window and its pictures told
    QPointer<TF_ExtraRules> m_extraRules;
    QPointer<HistoryWindow> m_history;
};

}  // namespace qrvn::ui
