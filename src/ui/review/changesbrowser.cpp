/*
 * Shows the difference between the current settings and a reference copy, which is either the
 * defaults or the last saved file, as a four-column grid, and exports or prints it. run fetches
 * the reference block, builds the full report into m_rows, and applyFilter narrows it into
 * m_shown. ReportModel holds references to m_shown and m_options rather than copies, so every
 * change to either must be followed by reload (rows replaced) or repaint (only colours or text
 * changed). Display and colour options are written back to the preferences store as soon as they
 * change, and the report is rebuilt only when an option alters its content.
 */
#include "review/changesbrowser.h"

#include "editors/gamepictures.h"
#include "files/session.h"
#include "files/settingsfile.h"
#include "io/safewrite.h"
#include "platform/helpprovider.h"
#include "platform/printing.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "review/reportformats.h"
#include "shell/appinfo.h"
#include "shell/settingsdocument.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qrvn::ui {

using core::Relation;
using core::ReportRow;

std::optional<QColor> DialogColourChooser::choose(QWidget* parent, const QColor& initial, const QString& title)
{
    // QColorDialog returns an invalid colour when the user cancels, so cancelling comes back as
    // nullopt and the caller keeps the old colour.
    const QColor c = QColorDialog::getColor(initial, parent, title);
    return c.isValid() ? std::optional(c) : std::nullopt;
}

QColor colourOf(core::ColorRef c)
{
    // Only red, green and blue go through core::Rgb, so the resulting QColor is always opaque.
    const core::Rgb rgb = core::rgbFromColorRef(c);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

core::ColorRef colorRefOf(const QColor& c)
{
    // Qt components are 0–255 and fit the byte casts; alpha is dropped because a ColorRef carries
    // none.
    return core::colorRefFromRgb(core::Rgb{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())});
}

// The grid's rows: one empty data row when the report is empty.
class ReportModel final : public QAbstractTableModel
{
public:
    // Both references point at members of the owning form, which must outlive this model; the view
    // sees new contents only after reload or repaint.
    ReportModel(const std::vector<ReportRow>& rows, const core::ChangesBrowserOptions& options, QObject* parent)
        : QAbstractTableModel(parent)
        , m_rows(rows)
        , m_options(options)
    {}

    void reload()
    {
        // The rows live outside the model, so an empty reset is enough to make the view query the
        // new row count after m_shown has been replaced.
        beginResetModel();
        endResetModel();
    }
    // Used when only colours or text change and the row count stays the same; the header is
    // signalled as well because its foreground follows the first-row colour option.
    void repaint()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, 3));
        emit headerDataChanged(Qt::Horizontal, 0, 3);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Never fewer than one row, so an empty report shows one blank row; data returns nothing
        // for it because its index is past m_rows.
        return parent.isValid() ? 0 : std::max(1, int(m_rows.size()));
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The vertical header is hidden, so only the four horizontal titles are served, indexed by
        // section 0–3.
        if (orientation != Qt::Horizontal)
            return {};
        static const char* const titles[] = {"Setting", "New Value", "Relation", "Old Value"};
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(titles[section]);
        if (role == Qt::ForegroundRole)
            return QBrush(colourOf(m_options.firstRow));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

    void setPictures(const GamePictures* pictures, int height, qreal ratio)
    {
        m_pictures = pictures;
        // The picture box is 4:3, so a height of 20 gives 26×20 after integer division.
        m_pictureBox = QSize(height * 4 / 3, height);
        m_ratio = ratio;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || std::size_t(index.row()) >= m_rows.size())
            return {};
        const ReportRow& r = m_rows[std::size_t(index.row())];
        const int col = index.column();
        // Heading rows fill column 0 alone, with the stored setting text minus its first
        // character, in bold and the heading colour.
        if (r.isHeading()) {
            if (col != 0)
                return {};
            if (role == Qt::DecorationRole)
                return objectPicture(r);
            if (role == Qt::DisplayRole)
                return fromCodePage(std::string_view(r.setting).substr(1));
            if (role == Qt::ForegroundRole)
                return QBrush(colourOf(m_options.heading));
            if (role == Qt::FontRole) {
                QFont f = QApplication::font();
                f.setBold(true);
                return f;
            }
            return {};
        }
        // With titles only, setting rows keep their name but leave the value and relation cells
        // empty; headings are not affected.
        if (col > 0 && m_options.onlyTitles)
            return {};
        if (role == Qt::DisplayRole) {
            switch (col) {
            case 0:
                return fromCodePage(r.setting);
            case 1:
                return fromCodePage(r.newValue);
            case 2:
                // Verbose mode shows the relation text stored in the row, which depends on the
                // style the report was built with; otherwise the export form of the relation is
                // derived from the row.
                return m_options.verbose ? fromCodePage(r.relation)
                                         : QString::fromUtf8(core::relationForExport(r).c_str());
            default:
                return fromCodePage(r.oldValue);
            }
        }
        if (role == Qt::ForegroundRole) {
            switch (col) {
            case 0:
                // The Setting column takes the relation's colour when the matching option is on,
                // so increases and decreases can be told apart by name alone.
                return QBrush(
                    colourOf(m_options.titleSameAsRelation ? m_options.relationColour(r.kind) : m_options.setting));
            case 1:
                return QBrush(colourOf(m_options.newValue));
            case 2:
                return QBrush(colourOf(m_options.relationColour(r.kind)));
            default:
                return QBrush(colourOf(m_options.oldValue));
            }
        }
        // The tooltip appears only on rows tied to a field, which are the rows that activation can
        // open in an editor.
        if (role == Qt::ToolTipRole && col == 0 && r.field)
            return QStringLiteral("Double-click to open the editor on this setting (key %1)").arg(qs(r.field->name));
        return {};
    }

private:
    // An object heading's small picture from the game's files (none without them: the row keeps
    // its name alone).
    QVariant objectPicture(const ReportRow& r) const
    {
        // Returns nothing without a picture source, for rows with no positive record, for group
        // headings, or when the row's group maps to no section group.
        if (!m_pictures || r.record <= 0 || r.isGroupHeading())
            return {};
        const auto group = core::reportSectionGroup(r.group);
        if (!group)
            return {};
        const QPixmap p = m_pictures->smallPixmap(pictureKindOf(*group), r.record, m_pictureBox, m_ratio);
        return p.isNull() ? QVariant() : QVariant(p);
    }

    const std::vector<ReportRow>& m_rows;
    const core::ChangesBrowserOptions& m_options;
    const GamePictures* m_pictures = nullptr;
    QSize m_pictureBox;
    qreal m_ratio = 1;
};

TChangesFrm::TChangesFrm(SettingsDocument& document,
                         Prompter& prompter,
                         FilePicker& picker,
                         HelpProvider& help,
                         core::PreferencesStore& store,
                         PrintSetup& printSetup,
                         ColourChooser& colours,
                         QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_prompter(prompter)
    , m_picker(picker)
    , m_help(help)
    , m_store(store)
    , m_printSetup(printSetup)
    , m_colours(colours)
    , m_options(core::loadBrowserOptions(store))
{
    // Menus are built before the widgets and must exist before updateSourceItems runs at the end,
    // since it reads the source actions.
    setObjectName(QStringLiteral("TChangesFrm"));
    setWindowTitle(QStringLiteral("Changes Browser"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QMenuBar(this);
    buildMenus(bar);
    column->setMenuBar(bar);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(6, 6, 6, 4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("L_Title"));
    top->addWidget(m_title, 1);
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("E_Filter"));
    m_filter->setPlaceholderText(QStringLiteral("Object, key or group"));
    m_filter->setClearButtonEnabled(true);
    // The extra 48 pixels leave room for the clear button and frame around the placeholder text.
    m_filter->setMinimumWidth(m_filter->fontMetrics().horizontalAdvance(m_filter->placeholderText()) + 48);
    m_filter->setToolTip(
        QStringLiteral("Show only the rows whose object, setting, rules key or group holds this text"));
    filterLabel->setBuddy(m_filter);
    top->addWidget(filterLabel);
    top->addWidget(m_filter);
    column->addLayout(top);
    // Each keystroke re-filters the already built rows; the comparison is not run again.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { applyFilter(); });

    // The model is given m_shown and m_options by reference, so it reflects whatever applyFilter
    // and the option handlers store there.
    m_model = new ReportModel(m_shown, m_options, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("SG_Changes"));
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->setColumnWidth(0, 200);
    m_grid->setColumnWidth(1, 140);
    // 100 pixels fit the verbose relation text and 64 the short form; setVerbose applies the same
    // widths.
    m_grid->setColumnWidth(2, m_options.verbose ? 100 : 64);
    m_grid->setColumnWidth(3, 140);
    column->addWidget(m_grid, 1);
    // Double-click and keyboard activation both go through activate, which checks the row bounds.
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { activate(i.row()); });
    connect(m_grid, &QTableView::activated, this, [this](const QModelIndex& i) { activate(i.row()); });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 5, 6);
    const auto button = [this, buttons](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* helpButton = button("B_Help", "&Help", "Help on the Changes Browser");
    m_export = button("B_Export", "Export", "Save changes as a text file");
    m_print = button("B_Print", "Print Report", "Print out the changes to a printer");
    QPushButton* extra =
        button("B_ExtraRules", "E&xtra Rules...", "Sections and keys kept with the settings that no editor holds");
    QPushButton* history = button("B_History", "Hi&story...", "Every change made, with undo back to any of them");
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("L_Status"));
    buttons->addWidget(m_status, 1);
    QPushButton* compare = button("B_Compare", "Compare", "Generate list of changes");
    QPushButton* close = button("B_Close", "C&lose", "Exit back to main window");
    column->addLayout(buttons);
    // Export and print stay disabled until a run produces at least one row.
    m_export->setEnabled(false);
    m_print->setEnabled(false);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.showContext(41); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportReport(); });
    connect(m_print, &QPushButton::clicked, this, [this] { printReport(); });
    connect(compare, &QPushButton::clicked, this, [this] { Compare(); });
    connect(extra, &QPushButton::clicked, this, &TChangesFrm::extraRulesRequested);
    connect(history, &QPushButton::clicked, this, &TChangesFrm::historyRequested);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // Sets the source checkmarks from the loaded options and the document's file before the first
    // comparison.
    updateSourceItems();
    resize(720, 480);
}

TChangesFrm::~TChangesFrm() = default;

void TChangesFrm::setPictures(const GamePictures* pictures)
{
    // With the 24-pixel default row height this gives 20, so icons are 26×20, and the model uses
    // the screen's pixel ratio to draw them sharply.
    const int height = m_grid->verticalHeader()->defaultSectionSize() - 4;
    m_grid->setIconSize(QSize(height * 4 / 3, height));
    m_model->setPictures(pictures, height, devicePixelRatioF());
    m_model->repaint();
}

void TChangesFrm::buildMenus(QWidget* barWidget)
{
    // The caller passes the QMenuBar it created, so the static cast holds.
    auto* bar = static_cast<QMenuBar*>(barWidget);
    QMenu* options = bar->addMenu(QStringLiteral("&Compare Options"));
    options->setObjectName(QStringLiteral("MnuCompOptions"));
    m_againstDefaults = options->addAction(QStringLiteral("Compare Against &Defaults"));
    m_againstDefaults->setObjectName(QStringLiteral("MnuCompDefaults"));
    m_againstSaved = options->addAction(QStringLiteral("Compare Against &Last Saved Version"));
    m_againstSaved->setObjectName(QStringLiteral("MnuCompLastSaved"));
    for (QAction* a : {m_againstDefaults, m_againstSaved})
        a->setCheckable(true);
    // A menu choice counts as a manual run, so a missing reference is reported in a message box
    // and not only in the status line.
    connect(m_againstDefaults, &QAction::triggered, this, [this] {
        m_options.againstDefaults = true;
        storeOptions();
        updateSourceItems();
        run(false);
    });
    connect(m_againstSaved, &QAction::triggered, this, [this] {
        m_options.againstDefaults = false;
        storeOptions();
        updateSourceItems();
        run(false);
    });
    QMenu* display = options->addMenu(QStringLiteral("Display &Options"));
    QMenu* colours = display->addMenu(QStringLiteral("&Colours"));
    colours->setObjectName(QStringLiteral("MnuColours"));
    using O = core::ChangesBrowserOptions;
    // A table of pointers to members lets one loop build every colour action; each lambda captures
    // its member and a title with the '&' accelerator marker removed.
    const struct
    {
        const char* name;
        const char* caption;
        core::ColorRef O::*member;
    } items[] = {
        {"MnuColFirst", "Colour for &1st Row Headings", &O::firstRow},
        {"MnuColDec", "Colour for &Decremented Values", &O::decreased},
        {"MnuColHeadings", "Colour for &Headings", &O::heading},
        {"MnuColInc", "Colour for &Incremented Values", &O::increased},
        {"MnuColNew", "Colour for &New Values", &O::newValue},
        {"MnuColOld", "Colour for &Old Values", &O::oldValue},
        {"MnuColOther", "Colour for &Other Changed Values", &O::changed},
    };
    for (const auto& item : items) {
        QAction* a = colours->addAction(QString::fromLatin1(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        const QString title = QString::fromLatin1(item.caption).remove(QLatin1Char('&'));
        connect(a, &QAction::triggered, this, [this, member = item.member, title] { chooseColour(member, title); });
    }
    m_onlyTitles = display->addAction(QStringLiteral("&Only Display Titles of Changed Settings"));
    m_onlyTitles->setObjectName(QStringLiteral("MnuOnlyTitles"));
    m_sameColour = display->addAction(QStringLiteral("Title &Same Colour as Relation"));
    m_sameColour->setObjectName(QStringLiteral("MnuSameColour"));
    m_verbose = display->addAction(QStringLiteral("&Verbose Descriptions"));
    m_verbose->setObjectName(QStringLiteral("MnuVerbose"));
    for (QAction* a : {m_onlyTitles, m_sameColour, m_verbose})
        a->setCheckable(true);
    // The check states are set before the toggled handlers are connected, so restoring saved
    // options neither writes them back nor repaints.
    m_onlyTitles->setChecked(m_options.onlyTitles);
    m_sameColour->setChecked(m_options.titleSameAsRelation);
    m_verbose->setChecked(m_options.verbose);
    connect(m_onlyTitles, &QAction::toggled, this, [this](bool on) {
        m_options.onlyTitles = on;
        storeOptions();
        m_model->repaint();
    });
    connect(m_sameColour, &QAction::toggled, this, [this](bool on) {
        m_options.titleSameAsRelation = on;
        storeOptions();
        m_model->repaint();
    });
    // Verbosity decides how the relation text is built, so unlike the other display options it can
    // trigger a rebuild.
    connect(m_verbose, &QAction::toggled, this, [this](bool on) { setVerbose(on); });
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    QAction* online = help->addAction(QStringLiteral("On-line Help"));
    connect(online, &QAction::triggered, this, [this] { m_help.showContext(41); });
}

core::ReportSource TChangesFrm::source() const
{
    // Reports the stored option; the comparison actually run can still fall back to the defaults
    // when there is no file.
    return m_options.againstDefaults ? core::ReportSource::Defaults : core::ReportSource::LastSaved;
}

void TChangesFrm::setFilterText(const QString& text)
{
    m_filter->setText(text);
}

// Last saved is offered whenever the settings came from a file; without one the browser
// compares against the defaults.
void TChangesFrm::updateSourceItems()
{
    const bool fromFile = core::canCompareAgainstSaved(toStd(m_document.currentFile()));
    m_againstSaved->setEnabled(fromFile);
    // The stored option is left as it is, so a later document that has a file gets its
    // saved-version choice back even if the defaults were used in between.
    const bool saved = !m_options.againstDefaults && fromFile;
    m_againstSaved->setChecked(saved);
    m_againstDefaults->setChecked(!saved);
}

void TChangesFrm::storeOptions()
{
    core::saveBrowserOptions(m_options, m_store);
}

void TChangesFrm::chooseColour(core::ColorRef core::ChangesBrowserOptions::*member, const QString& title)
{
    // The member pointer picks the colour to edit; cancelling leaves the options and the store
    // unchanged.
    const auto chosen = m_colours.choose(this, colourOf(m_options.*member), title);
    if (!chosen)
        return;
    m_options.*member = colorRefOf(*chosen);
    storeOptions();
    m_model->repaint();
}

void TChangesFrm::setVerbose(bool on)
{
    m_options.verbose = on;
    storeOptions();
    m_grid->setColumnWidth(2, on ? 100 : 64);
    // In titles-only mode the Relation column is blank, so no rebuild is needed; the run is
    // automatic, so a failure reaches only the status line.
    if (!m_options.onlyTitles)
        run(true);
}

void TChangesFrm::Compare()
{
    // Manual entry point: a failure to get the reference also shows a message box.
    run(false);
}

void TChangesFrm::refresh()
{
    // Automatic entry point for outside changes: failures are reported only in the status line.
    run(true);
}

void TChangesFrm::run(bool automatic)
{
    // Blocks re-entry while a build is under way, for example when a handler fires during the
    // work.
    if (m_building)
        return;
    m_building = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    updateSourceItems();
    const std::string file = toStd(m_document.currentFile());
    // Read from the action after updateSourceItems, so a document without a file is always
    // compared against the defaults.
    const core::ReportSource from =
        m_againstSaved->isChecked() ? core::ReportSource::LastSaved : core::ReportSource::Defaults;
    const core::ComparisonBlock reference = core::comparisonBlock(from, file);
    // The wait cursor is restored before any error box, so the dialog does not show a busy cursor.
    QApplication::restoreOverrideCursor();
    if (!reference.block) {
        m_building = false;
        m_status->setText(qs(reference.error));
        if (!automatic)
            m_prompter.error(this, qs(reference.error));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_rows = core::buildDiffReport(*reference.block,
                                   m_document.block(),
                                   m_options.verbose ? core::RelationStyle::Verbose : core::RelationStyle::Arrows);
    // Records the reference this report was built against, so export and print headers name it
    // even if the option changes afterwards.
    m_builtFrom = from;
    m_title->setText(fromCodePage(core::reportTitle(from, file)));
    applyFilter();
    if (!m_rows.empty()) {
        m_export->setEnabled(true);
        m_print->setEnabled(true);
    }
    QApplication::restoreOverrideCursor();
    m_building = false;  // an empty report says so in the status line, without a box to dismiss
}

void TChangesFrm::applyFilter()
{
    // The filter text is converted to the report's code page before it is matched, so it compares
    // like with like.
    m_shown = core::filterReport(m_rows, toCodePage(m_filter->text()));
    m_model->reload();
    // The Setting column grows to the longest name in sight (up to half the grid), so no name is
    // cut; a column the user made wider stays so.
    const QAbstractItemView* view = m_grid;  // the table's own measure, public through its base
    // For example, a size hint of 180 asks for 188, capped at 300 in a 600-pixel viewport; the
    // column only ever grows, so a width set by hand is kept.
    const int wanted = std::min(view->sizeHintForColumn(0) + 8, m_grid->viewport()->width() / 2);
    if (m_grid->columnWidth(0) < wanted)
        m_grid->setColumnWidth(0, wanted);
    // Heading rows are left out of the count, so the status line counts changed settings only.
    std::size_t settings = 0, shown = 0;
    for (const ReportRow& r : m_rows)
        settings += r.isHeading() ? 0 : 1;
    for (const ReportRow& r : m_shown)
        shown += r.isHeading() ? 0 : 1;
    if (m_rows.empty())
        m_status->setText(qs(core::kNoChangesMessage));
    else if (m_filter->text().isEmpty())
        m_status->setText(settings == 1 ? QStringLiteral("1 setting changed")
                                        : QStringLiteral("%1 settings changed").arg(settings));
    else
        m_status->setText(QStringLiteral("%1 of %2 changed settings shown").arg(shown).arg(settings));
}

void TChangesFrm::activate(int row)
{
    // The bounds check also covers the placeholder row shown for an empty report, which has no
    // entry in m_shown.
    if (row < 0 || std::size_t(row) >= m_shown.size())
        return;
    const ReportRow& r = m_shown[std::size_t(row)];
    // All setting rows and object headings are passed on; group headings without a positive record
    // have nothing to open and are skipped.
    if (!r.isGroupHeading() || r.record > 0)
        emit rowActivated(r);
}

std::vector<std::string> TChangesFrm::textLines() const
{
    // Built from m_shown, so printed text follows the current filter, and headed with the
    // reference the report was built from.
    return core::textReport(m_shown,
                            m_builtFrom,
                            toStd(m_document.currentFile()),
                            m_document.block().getString(core::fields::header::Description),
                            core::kApplicationTitle);
}

bool TChangesFrm::exportReport()
{
    const QString filter = QString::fromLatin1(kExportFilter);
    FileRequest request{QStringLiteral("Export Changes"), filter, {}, {}};
    // An untitled document gets no suggested folder or name; otherwise the current file's base
    // name with ".txt" is offered.
    if (!m_document.isUntitled()) {
        const QFileInfo current(m_document.currentFile());
        request.folder = current.absolutePath();
        request.fileName = current.completeBaseName() + QStringLiteral(".txt");
    }
    const auto chosen = m_picker.saveFile(this, request);
    if (!chosen)
        return false;
    // The picker may have returned a name without an extension; the selected filter's suffix is
    // added here when needed.
    const QString name = withFilterSuffix(*chosen, filter, m_picker.selectedFilter());
    if (name != *chosen && QFileInfo::exists(name)) {
        // The dialog asked about the name it returned, not about the one with the extension added.
        Question q;
        q.kind = Question::Kind::Confirmation;
        q.text = name + QStringLiteral(" already exists.\nDo you want to replace it?");
        q.buttons = Buttons::YesNo;
        q.defaultAnswer = Answer::No;
        if (m_prompter.ask(this, q) != Answer::Yes)
            return false;
    }
    // The lowercase extension is tried first; when it names no format, the selected filter's
    // position among the five entries decides, and Text is used if that fails too.
    auto format = core::reportFormatNamed(toStd(QFileInfo(name).suffix().toLower()));
    if (!format) {
        static constexpr core::ReportFormat byFilter[] = {core::ReportFormat::Text,
                                                          core::ReportFormat::Markdown,
                                                          core::ReportFormat::Csv,
                                                          core::ReportFormat::Html,
                                                          core::ReportFormat::Json};
        const int f = m_picker.selectedFilter();
        format = f >= 0 && f < 5 ? byFilter[f] : core::ReportFormat::Text;
    }
    const std::string description = m_document.block().getString(core::fields::header::Description);
    const std::string file = toStd(m_document.currentFile());
    const core::ReportHeader header{m_builtFrom, file, description, core::kApplicationTitle};
    // The export uses m_shown and the current options, so it matches what the grid shows, filter
    // included.
    const std::string bytes = core::formatReport(*format, m_shown, header, m_options);
    const std::vector<std::filesystem::path> inputs{file};
    // The current settings file is passed as an input, so the output check can refuse a target
    // that would clash with it.
    if (const core::OutputCheck check = core::checkOutput(toStd(name), inputs); check.refused()) {
        m_prompter.error(this, fromStd(check.message));
        return false;
    }
    // The whole text is written in one atomic step, so a failed write does not leave a
    // half-written file.
    if (const auto error = core::writeFileAtomically(toStd(name), bytes)) {
        m_prompter.error(this, fromStd(core::saveErrorMessage(toStd(name), error->systemText)));
        return false;
    }
    return true;
}

bool TChangesFrm::printReport()
{
    QTextDocument document;
    // A fixed-pitch 8-point font keeps the boxed text report's columns aligned on paper.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(8);
    document.setDefaultFont(font);
    QStringList lines;
    for (const std::string& line : textLines())
        lines << fromCodePage(line);
    document.setPlainText(lines.join(QLatin1Char('\n')));
    // The boxed table is wider than a portrait page.
    return printDocument(this, m_printSetup, document, {QString::fromLatin1(kReportDocumentName), true});
}

void TChangesFrm::showEvent(QShowEvent* event)
{
    // Notifies listeners after the base class has handled the show.
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void TChangesFrm::hideEvent(QHideEvent* event)
{
    // Notifies listeners after the base class has handled the hide.
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}

}  // namespace qrvn::ui
