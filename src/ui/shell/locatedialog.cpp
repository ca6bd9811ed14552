/*
 * Lets the user choose the game folder and the edition whose executable must be in it. Typing,
 * pasting and Browse all end in the path field's textChanged handler, which normalises the text
 * into m_folder and runs search. Toggling the edition also runs search. search looks for the
 * edition's executable in m_folder and enables OK only when it is found.
 */
#include "shell/locatedialog.h"

#include "game/gameinstall.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qrvn::ui {

TDirBrowserForm::TDirBrowserForm(const QString& folder, HelpProvider& help, FilePicker& picker, QWidget* parent)
    : QDialog(parent)
    , m_help(help)
    , m_picker(picker)
    , m_path(new QLineEdit(this))
    , m_windows(new QRadioButton(QStringLiteral("Windows95 (RA95.EXE)"), this))
    , m_dos(new QRadioButton(QStringLiteral("Dos (RA.EXE)"), this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("TDirBrowserForm"));
    setWindowTitle(QStringLiteral("Find RedAlert Directory"));
    m_path->setObjectName(QStringLiteral("pathEdit"));
    m_path->setToolTip(QStringLiteral("The folder Red Alert is installed in: type or paste it, or press Browse"));
    m_windows->setObjectName(QStringLiteral("windowsRadio"));
    m_dos->setObjectName(QStringLiteral("dosRadio"));
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setWordWrap(true);
    // Folder names complete as they are typed.
    auto* folders = new QFileSystemModel(this);
    // Folders and drives only, so the completer never suggests files; an empty root path lets the
    // model start from the drives.
    folders->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setRootPath(QString());
    auto* completer = new QCompleter(folders, this);
    m_path->setCompleter(completer);

    auto* layout = new QVBoxLayout(this);
    auto* lookIn = new QLabel(QStringLiteral("Red Alert &folder:"), this);
    lookIn->setBuddy(m_path);
    layout->addWidget(lookIn);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setToolTip(QStringLiteral("Choose the folder in the desktop's folder window"));
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);
    auto* version = new QGroupBox(QStringLiteral("&Version of Red Alert to find"), this);
    auto* versionLayout = new QVBoxLayout(version);
    versionLayout->addWidget(m_windows);
    versionLayout->addWidget(m_dos);
    layout->addWidget(version);
    layout->addWidget(new QLabel(QStringLiteral("Search Status"), this));
    layout->addWidget(m_status);
    layout->addStretch(1);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("helpButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Opens help context 10.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { m_help.showContext(10); });
    // Only the Windows radio is connected: toggled fires on unchecking too, so picking Dos, which
    // unchecks Windows, also runs search.
    connect(m_windows, &QRadioButton::toggled, this, &TDirBrowserForm::search);
    connect(browse, &QPushButton::clicked, this, &TDirBrowserForm::browse);
    connect(m_path, &QLineEdit::textChanged, this, [this](const QString& text) {
        // E.g. "  C:/Games/RA/ " becomes "C:\Games\RA" on Windows; blank text gives an empty
        // m_folder.
        m_folder = QDir::toNativeSeparators(QDir::cleanPath(text.trimmed()));
        search();
    });

    // m_ok is already set, so the search this toggle starts can disable it; m_folder is still
    // empty here, so that first status reads as not found.
    m_windows->setChecked(true);
    // setFolder changes the field's text, so textChanged runs search for the starting folder.
    setFolder(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath());
    resize(std::max(440, sizeHint().width()), sizeHint().height());
}

bool TDirBrowserForm::windowsEdition() const
{
    return m_windows->isChecked();
}

void TDirBrowserForm::setFolder(const QString& folder)
{
    // absolutePath resolves a relative folder against the current directory before it is shown.
    m_path->setText(QDir::toNativeSeparators(QDir(folder).absolutePath()));
}

void TDirBrowserForm::browse()
{
    FileRequest request;
    request.caption = windowTitle();
    // The picker opens in the current folder when it exists, else in the home folder.
    request.folder = QDir(m_folder).exists() ? m_folder : QDir::homePath();
    // An empty result, as from a cancelled picker, leaves the field unchanged.
    if (const auto chosen = m_picker.openFolder(this, request))
        setFolder(*chosen);
}

void TDirBrowserForm::search()
{
    const bool windows = windowsEdition();
    // An empty folder short-circuits, so no lookup runs and OK stays disabled.
    const bool found = !m_folder.isEmpty()
                       && core::findGameFile(m_folder.toStdString(), core::gameExecutableName(windows)).has_value();
    const auto text = core::searchStatusText(windows, found);
    // The status text is taken as UTF-8 with its explicit length, so it needs no terminating null.
    m_status->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // OK is enabled only after a successful search, so an accepted dialog had the executable in
    // folder() at its last search.
    m_ok->setEnabled(found);
}

}  // namespace qrvn::ui
