/*
 * Builds the Options dialog from six tab pages of controls. loadControls then fills them from
 * several sources: the main window's preferences, the document's compile target, the desktop's
 * registered file types, the mail settings and the link store. Nothing takes effect until apply(),
 * which runs on both OK and Apply. apply writes the controls back, has the main window apply the
 * changes, and saves the preferences. A folder chosen with Set is held in m_pendingFolder until
 * apply, and gameFolder() reports it in the meantime so the add-on detection labels reflect the
 * new choice. Register changes file associations at once, outside apply.
 */
#include "utilities/optionsform.h"

#include "game/gamefolder.h"
#include "game/gametarget.h"
#include "platform/desktopintegration.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "prefs/weblinks.h"
#include "shell/flatbutton.h"
#include "shell/locatedialog.h"
#include "shell/mainwindow.h"
#include "shell/settingsdocument.h"
#include "shell/targetchoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace qrvn::ui {

using core::desktop::FileType;

namespace {

QCheckBox* box(const QString& text, const char* name, QWidget* parent)
{
    // Each box is parented to its page and gets an object name, so it can be found by name.
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The order must match core::desktop::kFileTypes, because loadControls and registerTypes pair
// m_types[i] with kFileTypes[i]. Characters 1 to 3 name each box, so ".Qvs Extension" becomes
// "typeQvs".
constexpr const char* kTypeCaptions[] = {".Qvs Extension", ".Qvt Extension", ".Rap Extension", ".Ini Extension"};

}  // namespace

TOptsForm::TOptsForm(TMain& main, const Services& services, DesktopIntegration& desktop, QWidget* parent)
    : QDialog(parent)
    , m_main(main)
    , m_services(services)
    , m_desktop(desktop)
{
    setObjectName(QStringLiteral("TOptsForm"));
    setWindowTitle(QStringLiteral("Options"));
    // Returns nullopt when the browser is cancelled. Otherwise it returns the chosen folder and
    // whether the dialog found the Windows edition there.
    m_chooseFolder = [this](const QString& current) -> std::optional<std::pair<QString, bool>> {
        TDirBrowserForm dialog(current, m_services.help, m_services.picker, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return std::pair{dialog.folder(), dialog.windowsEdition()};
    };

    // Every page is built before loadControls, because loadControls fills member widgets the pages
    // create.
    m_tabs = new QTabWidget(this);
    m_tabs->setUsesScrollButtons(false);  // every page's tab in sight
    m_tabs->addTab(buildInterfacePage(), QStringLiteral("User Interface"));
    m_tabs->addTab(buildVersionPage(), QStringLiteral("Red Alert Version"));
    m_tabs->addTab(buildFilePage(), QStringLiteral("File Settings"));
    m_tabs->addTab(buildAssociationsPage(), QStringLiteral("File Associations"));
    m_tabs->addTab(buildMailPage(), QStringLiteral("Feedback Mail"));
    m_tabs->addTab(buildLinksPage(), QStringLiteral("Web Site Links"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* applyButton = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // apply runs before accept, so the preferences are written before the dialog closes. apply
    // returns nothing, so accept always follows.
    connect(ok, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(applyButton, &QPushButton::clicked, this, &TOptsForm::apply);
    connect(help, &QPushButton::clicked, this, [this] { m_services.help.showContext(34); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);

    loadControls();
}

QWidget* TOptsForm::buildInterfacePage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    m_showTT = box(QStringLiteral("Show ToolTips"), "showTT", page);
    // The duration is edited in seconds with two decimals but stored in milliseconds. loadControls
    // divides by 1000 and apply multiplies back.
    m_ttTime = new QDoubleSpinBox(page);
    m_ttTime->setObjectName(QStringLiteral("ttTime"));
    m_ttTime->setDecimals(2);
    m_ttTime->setSingleStep(1);
    m_ttTime->setRange(0, 60);
    m_ttTime->setSuffix(QStringLiteral(" s"));
    auto* ttLabel = new QLabel(QStringLiteral("Tool Tip Show Duration"), page);
    ttLabel->setBuddy(m_ttTime);
    m_smartTimer = box(QStringLiteral("Use Smart Timer"), "smartTimer", page);
    m_flat = box(QStringLiteral("Use Flat Style Buttons"), "useFlatButtons", page);
    m_flatPreview = new QPushButton(page);
    m_flatPreview->setObjectName(QStringLiteral("flatPreview"));
    m_flatPreview->setFocusPolicy(Qt::NoFocus);
    m_autoCommit = box(QStringLiteral("Automatically Commit Changes"), "autoSaveChanges", page);
    m_sortMenus = box(QStringLiteral("Sort Select Menus After Name Change"), "sortMenus", page);
    m_welcome = box(QStringLiteral("Show Welcome Screen At Startup"), "totd", page);
    m_captions = box(QStringLiteral("Show Toolbar Button Captions"), "showTBCaptions", page);
    m_coolbarText = box(QStringLiteral("Show Text Behind Toolbars"), "showCoolbarText", page);
    auto* alignRow = new QHBoxLayout;
    m_alignLeft = new QRadioButton(QStringLiteral("Left"), page);
    m_alignLeft->setObjectName(QStringLiteral("alignLeft"));
    m_alignCentre = new QRadioButton(QStringLiteral("Centre"), page);
    m_alignCentre->setObjectName(QStringLiteral("alignCentre"));
    m_alignRight = new QRadioButton(QStringLiteral("Right"), page);
    m_alignRight->setObjectName(QStringLiteral("alignRight"));
    alignRow->addSpacing(20);
    alignRow->addWidget(m_alignLeft);
    alignRow->addWidget(m_alignCentre);
    alignRow->addWidget(m_alignRight);
    alignRow->addStretch();
    m_useTex = box(QStringLiteral("Use Window Textures"), "useTex", page);
    m_texturePanel = new QWidget(page);
    m_texturePanel->setObjectName(QStringLiteral("texturePanel"));
    auto* texLayout = new QHBoxLayout(m_texturePanel);
    texLayout->setContentsMargins(20, 0, 0, 0);
    m_texturePreview = new QLabel(m_texturePanel);
    m_texturePreview->setObjectName(QStringLiteral("texturePreview"));
    m_texturePreview->setFixedSize(96, 48);
    m_texturePreview->setFrameShape(QFrame::StyledPanel);
    m_texturePreview->setAutoFillBackground(true);
    auto* browse = new QPushButton(QStringLiteral("Browse.."), m_texturePanel);
    browse->setObjectName(QStringLiteral("browseTexture"));
    texLayout->addWidget(m_texturePreview);
    texLayout->addWidget(browse);
    texLayout->addStretch();
    connect(browse, &QPushButton::clicked, this, &TOptsForm::browseTexture);

    // Each row index is used once and then advanced. The stretch after the last row keeps the
    // controls at the top of the page.
    int row = 0;
    grid->addWidget(m_showTT, row++, 0, 1, 2);
    grid->addWidget(ttLabel, row, 0);
    grid->addWidget(m_ttTime, row++, 1);
    grid->addWidget(m_smartTimer, row++, 0, 1, 2);
    grid->addWidget(m_flat, row, 0);
    grid->addWidget(m_flatPreview, row++, 1);
    for (QCheckBox* w : {m_autoCommit, m_sortMenus, m_welcome, m_captions, m_coolbarText})
        grid->addWidget(w, row++, 0, 1, 2);
    grid->addLayout(alignRow, row++, 0, 1, 2);
    grid->addWidget(m_useTex, row++, 0, 1, 2);
    grid->addWidget(m_texturePanel, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);

    // These boxes enable or disable other controls, so any toggle re-runs refreshEnabled.
    for (QCheckBox* b : {m_showTT, m_smartTimer, m_coolbarText, m_useTex})
        connect(b, &QCheckBox::toggled, this, &TOptsForm::refreshEnabled);
    // The preview button shows the chosen button style at once, before anything is applied.
    connect(m_flat, &QCheckBox::toggled, this, [this](bool flat) {
        m_flatPreview->setText(flat ? QStringLiteral("Flat and Transparent") : QStringLiteral("Solid"));
        setFlatLook(m_flatPreview, flat);
    });
    return page;
}

QWidget* TOptsForm::buildVersionPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // The two radio buttons share the group box as parent, which makes them mutually exclusive.
    auto* exe = new QGroupBox(QStringLiteral("Please choose executable to run"), page);
    auto* exeLayout = new QVBoxLayout(exe);
    m_dosExe = new QRadioButton(QStringLiteral("RA.EXE (Dos)"), exe);
    m_dosExe->setObjectName(QStringLiteral("dosExe"));
    m_winExe = new QRadioButton(QStringLiteral("RA95.EXE (Windows 95)"), exe);
    m_winExe->setObjectName(QStringLiteral("winExe"));
    exeLayout->addWidget(m_dosExe);
    exeLayout->addWidget(m_winExe);
    // The Dos version always runs inside the desktop through its launcher: there is no MS-DOS
    // mode to leave the desktop for, so neither a choice of it nor a warning before it is offered.

    auto* folderBox = new QGroupBox(QStringLiteral("Red Alert Folder"), page);
    auto* folderLayout = new QHBoxLayout(folderBox);
    m_folder = new QLabel(folderBox);
    m_folder->setObjectName(QStringLiteral("gameFolder"));
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folder->setWordWrap(true);
    auto* set = new QPushButton(QStringLiteral("&Set"), folderBox);
    set->setObjectName(QStringLiteral("setFolder"));
    folderLayout->addWidget(m_folder, 1);
    folderLayout->addWidget(set);
    // The button only records a pending folder; nothing is applied until Apply or OK.
    connect(set, &QPushButton::clicked, this, &TOptsForm::setGameFolder);

    layout->addWidget(exe);
    layout->addWidget(folderBox);
    layout->addStretch();
    return page;
}

QWidget* TOptsForm::buildFilePage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    m_csEnhance = box(QStringLiteral("Enable CounterStrike Enhancements"), "useCSEnhance", page);
    m_csFound = new QLabel(page);
    m_csFound->setObjectName(QStringLiteral("csDetected"));
    m_amEnhance = box(QStringLiteral("Enable Aftermath Enhancements"), "amEnhanced", page);
    m_amFound = new QLabel(page);
    m_amFound->setObjectName(QStringLiteral("amDetected"));
    m_smartCompile = box(QStringLiteral("Smart Compile"), "smartCompile", page);
    m_autoSave = box(QStringLiteral("Automatic Save Every X Minutes?"), "autoSave", page);
    m_autoSaveTime = new QSpinBox(page);
    m_autoSaveTime->setObjectName(QStringLiteral("autoSaveTime"));
    // A period of 1 to 60 minutes. Its box stays disabled while automatic save is off.
    m_autoSaveTime->setRange(1, 60);
    m_saveB4Run = box(QStringLiteral("Save Settings Before Running Red Alert"), "saveB4Run", page);
    connect(m_autoSave, &QCheckBox::toggled, this, &TOptsForm::refreshEnabled);
    m_target = targetCombo(page);
    auto* targetLabel = new QLabel(QStringLiteral("Compile &For"), page);
    targetLabel->setBuddy(m_target);
    targetLabel->setToolTip(QStringLiteral("The game edition the open settings are compiled for; kept in the "
                                           "settings file"));

    int row = 0;
    auto* targetRow = new QHBoxLayout;  // the list beside its caption, not at the far edge
    targetRow->addWidget(targetLabel);
    targetRow->addWidget(m_target);
    targetRow->addStretch();
    grid->addLayout(targetRow, row++, 0, 1, 2);
    grid->addWidget(m_csEnhance, row++, 0, 1, 2);
    grid->addWidget(m_csFound, row++, 0, 1, 2);
    grid->addWidget(m_amEnhance, row++, 0, 1, 2);
    grid->addWidget(m_amFound, row++, 0, 1, 2);
    grid->addWidget(m_smartCompile, row++, 0, 1, 2);
    grid->addWidget(m_autoSave, row, 0);
    grid->addWidget(m_autoSaveTime, row++, 1);
    grid->addWidget(m_saveB4Run, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(0, 1);
    return page;
}

// Where "Send Your Feedback" sends: nothing is built in, the user names the server and the
// recipient. The password is asked for at each send and never kept.
QWidget* TOptsForm::buildMailPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // Each mail field is a line edit whose placeholder tells what an empty value means.
    const auto edit = [page](const char* name, const QString& hint) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(hint);
        return e;
    };
    m_mailServer = edit("mailServer", QStringLiteral("smtp.example.org"));
    m_mailPort = new QSpinBox(page);
    m_mailPort->setObjectName(QStringLiteral("mailPort"));
    m_mailPort->setRange(1, 65535);
    m_mailStartTls = new QRadioButton(QStringLiteral("STARTTLS (port 587)"), page);
    m_mailStartTls->setObjectName(QStringLiteral("mailStartTls"));
    m_mailTls = new QRadioButton(QStringLiteral("TLS from the start (port 465)"), page);
    m_mailTls->setObjectName(QStringLiteral("mailTls"));
    // Binds the two security choices into one exclusive pair.
    auto* security = new QButtonGroup(page);
    security->addButton(m_mailStartTls);
    security->addButton(m_mailTls);
    // Switches between 587 and 465 only when the port holds the other choice's usual value. For
    // example, 587 becomes 465 when TLS is picked, while a custom 2525 stays as it is.
    connect(m_mailTls, &QRadioButton::toggled, this, [this](bool tls) {
        // Follow the usual port of the chosen security while the port is still the other's.
        if (tls && m_mailPort->value() == 587)
            m_mailPort->setValue(465);
        else if (!tls && m_mailPort->value() == 465)
            m_mailPort->setValue(587);
    });
    m_mailRecipient = edit("mailRecipient", QStringLiteral("where the feedback goes"));
    m_mailSender = edit("mailSender", QStringLiteral("the recipient, when empty"));
    m_mailUser = edit("mailUser", QStringLiteral("no login, when empty"));
    m_mailCaBundle = edit("mailCaBundle", QStringLiteral("the system's, when empty"));
    m_mailTimeout = new QSpinBox(page);
    m_mailTimeout->setObjectName(QStringLiteral("mailTimeout"));
    m_mailTimeout->setRange(1, 600);
    m_mailTimeout->setSuffix(QStringLiteral(" s"));

    int row = 0;
    // Captures `row` by reference so each call fills the next row. The label's buddy lets its
    // mnemonic focus the field.
    const auto addRow = [&](const QString& label, QWidget* w) {
        auto* l = new QLabel(label, page);
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row++, 1);
    };
    addRow(QStringLiteral("Mail &server:"), m_mailServer);
    addRow(QStringLiteral("&Port:"), m_mailPort);
    grid->addWidget(m_mailStartTls, row++, 1);
    grid->addWidget(m_mailTls, row++, 1);
    addRow(QStringLiteral("&Recipient:"), m_mailRecipient);
    addRow(QStringLiteral("Se&nder:"), m_mailSender);
    addRow(QStringLiteral("&Login:"), m_mailUser);
    addRow(QStringLiteral("&Certificate authorities:"), m_mailCaBundle);
    addRow(QStringLiteral("Ti&meout:"), m_mailTimeout);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* TOptsForm::buildAssociationsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* note = new QLabel(QStringLiteral("Ticked types open in Quorvane 98 for you (this user only); .rap and .ini "
                                           "files are only offered to open with it. \"Register\" also removes the "
                                           "registration of a type that is not ticked."),
                            page);
    note->setWordWrap(true);
    layout->addWidget(note);
    for (const char* caption : kTypeCaptions) {
        auto* b = new QCheckBox(QString::fromLatin1(caption), page);
        // Gives each type box its object name from characters 1 to 3 of its caption.
        b->setObjectName(QStringLiteral("type") + QString::fromLatin1(caption).mid(1, 3));
        m_types << b;
        layout->addWidget(b);
    }
    auto* reg = new QPushButton(QStringLiteral("Register"), page);
    reg->setObjectName(QStringLiteral("registerTypes"));
    connect(reg, &QPushButton::clicked, this, &TOptsForm::registerTypes);
    auto* row = new QHBoxLayout;
    row->addWidget(reg);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* TOptsForm::buildLinksPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* note = new QLabel(QStringLiteral("The addresses the On Line menu's links open. A link without an address is "
                                           "shown disabled."),
                            page);
    note->setWordWrap(true);
    form->addRow(note);
    // Menu captions carry '&' mnemonics, which are removed for the form label. m_links keeps the
    // key and edit pairs in creation order for loadControls and apply.
    const auto addField = [this, page, form](std::string_view caption, std::string_view key) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("link_") + qs(key));
        edit->setPlaceholderText(QStringLiteral("https://"));
        QString label = qs(caption);
        label.remove(QLatin1Char('&'));
        form->addRow(label, edit);
        m_links.emplace_back(qs(key), edit);
    };
    for (const core::WebLink& link : core::kWebLinks)
        addField(link.caption, link.key);
    // Adds one more field, beyond the web links table, for the key kLatestInfoKey.
    addField("Get Latest Info", kLatestInfoKey);
    return page;
}

void TOptsForm::loadControls()
{
    const core::Preferences& p = m_main.preferences();
    m_showTT->setChecked(p.showTT);
    // Converts milliseconds to seconds: 2500 becomes 2.5.
    m_ttTime->setValue(p.ttTime / 1000.0);
    m_smartTimer->setChecked(p.smartTTTimer);
    m_flat->setChecked(p.useFlatButtons);
    m_flatPreview->setText(p.useFlatButtons ? QStringLiteral("Flat and Transparent") : QStringLiteral("Solid"));
    setFlatLook(m_flatPreview, p.useFlatButtons);
    m_autoCommit->setChecked(p.autoSaveChanges);
    m_sortMenus->setChecked(p.sortMenus);
    m_welcome->setChecked(p.totd);
    m_captions->setChecked(p.showTBCaptions);
    m_coolbarText->setChecked(p.showCoolbarText);
    m_alignLeft->setChecked(p.coolbarTextAlign == core::TextAlign::Left);
    m_alignCentre->setChecked(p.coolbarTextAlign == core::TextAlign::Centre);
    m_alignRight->setChecked(p.coolbarTextAlign == core::TextAlign::Right);
    m_useTex->setChecked(p.useTex);
    // The path is always kept, but the picture is loaded only while textures are on. A bad file
    // then raises the texture error.
    m_texturePath = fromStd(p.texPath);
    if (p.useTex && !m_texturePath.isEmpty())
        loadTexture(m_texturePath);
    m_winExe->setChecked(p.windowsEdition);
    m_dosExe->setChecked(!p.windowsEdition);
    m_csEnhance->setChecked(p.useCSEnhance);
    m_amEnhance->setChecked(p.amEnhanced);
    m_smartCompile->setChecked(p.smartCompile);
    m_autoSave->setChecked(p.autoSave);
    m_autoSaveTime->setValue(p.autoSaveTime);
    m_saveB4Run->setChecked(p.saveB4Run);
    selectTarget(m_target, m_main.document().block().target());
    const auto registered = m_desktop.registeredTypes();
    // A type's box is ticked when the desktop reports that type as registered.
    for (int i = 0; i < m_types.size(); ++i)
        m_types[i]->setChecked(registered.count(core::desktop::kFileTypes[i]) > 0);
    const core::MailPreferences& mail = p.feedbackMail;
    m_mailServer->setText(fromStd(mail.server));
    // The security radio is set before the port. Its toggle handler may change the port, so the
    // stored port has to be set last to win.
    m_mailTls->setChecked(mail.implicitTls);
    m_mailStartTls->setChecked(!mail.implicitTls);
    m_mailPort->setValue(mail.port);
    m_mailRecipient->setText(fromStd(mail.recipient));
    m_mailSender->setText(fromStd(mail.sender));
    m_mailUser->setText(fromStd(mail.user));
    m_mailCaBundle->setText(fromStd(mail.caBundle));
    m_mailTimeout->setValue(mail.timeoutSeconds);
    for (const auto& [key, edit] : m_links)
        edit->setText(fromStd(m_services.store.read(toStd(key)).value_or(std::string())).trimmed());
    // Detection must run before refreshEnabled; these two calls also give a consistent initial
    // state.
    refreshDetection();
    refreshEnabled();
}

void TOptsForm::showPage(const QString& caption)
{
    // An empty caption selects nothing. The loop does not stop at a match, so with repeated
    // captions the last one wins.
    for (int i = 0; i < m_tabs->count() && !caption.isEmpty(); ++i)
        if (m_tabs->tabText(i) == caption)
            m_tabs->setCurrentIndex(i);
}

QString TOptsForm::gameFolder() const
{
    // The folder still pending takes precedence over the saved one. Without either, the result is
    // empty.
    if (m_pendingFolder)
        return m_pendingFolder->first;
    const core::Preferences& p = m_main.preferences();
    return p.gameFolderKnown() ? fromStd(p.gameFolder) : QString();
}

void TOptsForm::refreshDetection()
{
    const QString folder = gameFolder();
    // An empty folder counts as having neither pack.
    const core::InstalledPacks packs = folder.isEmpty() ? core::InstalledPacks{} : core::detectAddOns(toStd(folder));
    m_csDetected = packs.counterstrike;
    m_amDetected = packs.aftermath;
    m_folder->setText(folder.isEmpty() ? qs(core::kGameFolderNotFound) : QDir::toNativeSeparators(folder));
    m_csFound->setText(m_csDetected
                           ? QStringLiteral("(Counterstrike Expansion Pack (Or v1.8 Patch) Was Detected.)")
                           : QStringLiteral("(Counterstrike Expansion Pack (Or v1.8 Patch) Was NOT Detected.)"));
    m_amFound->setText(m_amDetected ? QStringLiteral("(The Aftermath Expansion Pack Was Detected.)")
                                    : QStringLiteral("(The Aftermath Expansion Pack Was NOT Detected.)"));
}

void TOptsForm::refreshEnabled()
{
    m_smartTimer->setEnabled(m_showTT->isChecked());
    // The duration can be edited only while tooltips are on and the smart timer is off.
    m_ttTime->setEnabled(m_showTT->isChecked() && !m_smartTimer->isChecked());
    for (QRadioButton* r : {m_alignLeft, m_alignCentre, m_alignRight})
        r->setEnabled(m_coolbarText->isChecked());
    // The texture controls are hidden, not disabled, while textures are off.
    m_texturePanel->setVisible(m_useTex->isChecked());
    m_autoSaveTime->setEnabled(m_autoSave->isChecked());
}

void TOptsForm::setGameFolder()
{
    const auto chosen = m_chooseFolder(gameFolder());
    if (!chosen)
        return;
    // The exe choice follows the edition the browser found in the chosen folder.
    m_pendingFolder = chosen;
    m_winExe->setChecked(chosen->second);
    m_dosExe->setChecked(!chosen->second);
    refreshDetection();
    // As the folder's packs will switch their enhancements on when it is applied.
    if (m_csDetected)
        m_csEnhance->setChecked(true);
    if (m_amDetected)
        m_amEnhance->setChecked(true);
}

bool TOptsForm::loadTexture(const QString& path)
{
    // A file that cannot be read gives a null pixmap. The error is then reported and the preview
    // is left unchanged.
    const QPixmap picture(path);
    if (picture.isNull()) {
        m_services.prompter.error(this, QString::fromLatin1(kTextureError).arg(path));
        return false;
    }
    QPalette palette = m_texturePreview->palette();
    palette.setBrush(QPalette::Window, QBrush(picture));  // tiled over the preview
    m_texturePreview->setPalette(palette);
    return true;
}

void TOptsForm::browseTexture()
{
    // The browser opens in the folder of the current texture. The filter uses the picker's
    // "caption|pattern" form.
    const auto file = m_services.picker.openFile(
        this, {QStringLiteral("Open"), QStringLiteral("Bitmaps (*.bmp)|*.bmp"), QFileInfo(m_texturePath).path(), {}});
    // The path is replaced only when the new picture loads.
    if (file && loadTexture(*file))
        m_texturePath = *file;
}

void TOptsForm::registerTypes()
{
    std::set<FileType> wanted;
    // Builds the wanted set from the ticked boxes. Unticked types are passed by omission, and
    // their registration is removed.
    for (int i = 0; i < m_types.size(); ++i) {
        if (m_types[i]->isChecked())
            wanted.insert(core::desktop::kFileTypes[i]);
    }
    const QStringList failures = m_desktop.registerTypes(wanted);
    // Each failure is listed on its own line, and the success notice is not shown.
    if (!failures.isEmpty()) {
        m_services.prompter.error(
            this, QStringLiteral("The file types could not be registered:\n") + failures.join(QLatin1Char('\n')));
        return;
    }
    m_services.prompter.inform(this, QString::fromLatin1(kTypesRegistered));
}

void TOptsForm::apply()
{
    // The pending folder is cleared after applying, so a second Apply does not apply it again.
    if (m_pendingFolder) {
        m_main.applyGameFolder(m_pendingFolder->first, m_pendingFolder->second);
        m_pendingFolder.reset();
    }
    core::Preferences& p = m_main.preferences();
    p.useTex = m_useTex->isChecked();
    p.useFlatButtons = m_flat->isChecked();
    // With textures off, the previous path stays stored.
    if (p.useTex)
        p.texPath = toStd(m_texturePath);
    p.windowsEdition = m_winExe->isChecked();
    p.showTT = m_showTT->isChecked();
    // With tooltips off, the stored smart-timer choice and duration keep their old values.
    if (p.showTT) {
        p.smartTTTimer = m_smartTimer->isChecked();
        if (!p.smartTTTimer)
            p.ttTime = int(std::lround(m_ttTime->value() * 1000));
    }
    p.useCSEnhance = m_csEnhance->isChecked();
    p.amEnhanced = m_amEnhance->isChecked();
    p.saveB4Run = m_saveB4Run->isChecked();
    p.autoSave = m_autoSave->isChecked();
    p.autoSaveTime = m_autoSaveTime->value();
    p.autoSaveChanges = m_autoCommit->isChecked();
    p.smartCompile = m_smartCompile->isChecked();
    p.showTBCaptions = m_captions->isChecked();
    p.showCoolbarText = m_coolbarText->isChecked();
    // Right is checked before Centre. With neither checked, the alignment is Left.
    p.coolbarTextAlign = m_alignRight->isChecked()    ? core::TextAlign::Right
                         : m_alignCentre->isChecked() ? core::TextAlign::Centre
                                                      : core::TextAlign::Left;
    p.sortMenus = m_sortMenus->isChecked();
    p.totd = m_welcome->isChecked();
    // The mail settings are built fresh and replace the stored ones as a whole.
    core::MailPreferences mail;
    mail.server = toStd(m_mailServer->text().trimmed());
    mail.port = m_mailPort->value();
    mail.implicitTls = m_mailTls->isChecked();
    mail.recipient = toStd(m_mailRecipient->text().trimmed());
    mail.sender = toStd(m_mailSender->text().trimmed());
    mail.user = toStd(m_mailUser->text().trimmed());
    mail.caBundle = toStd(m_mailCaBundle->text().trimmed());
    mail.timeoutSeconds = m_mailTimeout->value();
    p.feedbackMail = mail;
    // Without the Counterstrike pack there is nothing to warn about.
    if (!m_csDetected)
        p.csWarn = false;
    // The texture is checked again at apply. If it is missing or unreadable, textures are switched
    // off both in the preferences and on the page.
    if (p.useTex && QPixmap(fromStd(p.texPath)).isNull()) {
        m_services.prompter.error(this, QString::fromLatin1(kTextureError).arg(fromStd(p.texPath)));
        p.useTex = false;
        m_useTex->setChecked(false);
    }
    // Empty addresses are written too, which leaves those links without an address.
    for (const auto& [key, edit] : m_links)
        m_services.store.write(toStd(key), toStd(edit->text().trimmed()));
    // The target belongs to the settings: choosing it is a change of theirs, undone like any other.
    m_main.document().setTarget(chosenTarget(m_target));
    // The main window applies the new preferences before they are saved.
    m_main.applyPreferenceChanges();
    core::savePreferences(p, m_services.store);
    // The pending folder is now gone, so detection reads the applied folder from the preferences.
    refreshDetection();
}

}  // namespace qrvn::ui
