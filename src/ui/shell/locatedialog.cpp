#include "shell/locatedialog.h"

#include "game/gameinstall.h"
#include "platform/helpprovider.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qrvn::ui {

TDirBrowserForm::TDirBrowserForm(const QString& folder, HelpProvider& help, QWidget* parent)
    : QDialog(parent)
    , m_help(help)
    , m_drives(new QComboBox(this))
    , m_path(new QLabel(this))
    , m_folders(new QListWidget(this))
    , m_windows(new QRadioButton(QStringLiteral("Windows95 (RA95.EXE)"), this))
    , m_dos(new QRadioButton(QStringLiteral("Dos (RA.EXE)"), this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("TDirBrowserForm"));
    setWindowTitle(QStringLiteral("Find RedAlert Directory"));
    m_drives->setObjectName(QStringLiteral("driveCombo"));
    m_path->setObjectName(QStringLiteral("pathLabel"));
    m_folders->setObjectName(QStringLiteral("folderList"));
    m_windows->setObjectName(QStringLiteral("windowsRadio"));
    m_dos->setObjectName(QStringLiteral("dosRadio"));
    m_status->setObjectName(QStringLiteral("statusLabel"));
    for (const QFileInfo& drive : QDir::drives())
        m_drives->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()));

    auto* layout = new QVBoxLayout(this);
    auto* lookIn = new QLabel(QStringLiteral("Look &in:"), this);
    lookIn->setBuddy(m_drives);
    layout->addWidget(lookIn);
    layout->addWidget(m_drives);
    layout->addWidget(m_path);
    layout->addWidget(m_folders, 1);
    auto* version = new QGroupBox(QStringLiteral("&Version of Red Alert to find"), this);
    auto* versionLayout = new QVBoxLayout(version);
    versionLayout->addWidget(m_windows);
    versionLayout->addWidget(m_dos);
    layout->addWidget(version);
    layout->addWidget(new QLabel(QStringLiteral("Search Status"), this));
    layout->addWidget(m_status);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("helpButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { m_help.showContext(10); });
    connect(m_windows, &QRadioButton::toggled, this, &TDirBrowserForm::search);
    connect(m_drives, &QComboBox::textActivated, this, &TDirBrowserForm::setFolder);
    connect(m_folders, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { enterFolder(item->text()); });

    m_windows->setChecked(true);
    setFolder(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath());
    resize(360, 440);
}

bool TDirBrowserForm::windowsEdition() const
{
    return m_windows->isChecked();
}

void TDirBrowserForm::setFolder(const QString& folder)
{
    m_folder = QDir::toNativeSeparators(QDir(folder).absolutePath());
    m_path->setText(m_folder);
    fillFolders();
    search();
}

void TDirBrowserForm::enterFolder(const QString& name)
{
    QDir dir(m_folder);
    if (dir.cd(name))
        setFolder(dir.absolutePath());
}

void TDirBrowserForm::fillFolders()
{
    m_folders->clear();
    const QDir dir(m_folder);
    if (!dir.isRoot())
        m_folders->addItem(QStringLiteral(".."));
    m_folders->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
}

void TDirBrowserForm::search()
{
    const bool windows = windowsEdition();
    const bool found = core::findGameFile(m_folder.toStdString(), core::gameExecutableName(windows)).has_value();
    const auto text = core::searchStatusText(windows, found);
    m_status->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    m_ok->setEnabled(found);
}

}  // namespace qrvn::ui
