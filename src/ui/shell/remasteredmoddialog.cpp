/*
 * Builds a dialog that collects a mod's name, author, version, description and target folder, and
 * turns those fields into a core::ModFolderRequest. The constructor lays out the form and fills
 * the folder from core::defaultRemasteredModsFolder when that finds one. It also connects the name
 * field, the folder field and the workshop box to updatePreview, which shows the folder the
 * request would produce. request() reads the fields afresh on every call; problem() runs the
 * checks in a fixed order and returns the first failure's text; accept() closes the dialog only
 * when that text is empty.
 */
#include "shell/remasteredmoddialog.h"

#include "platform/pathtext.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "shell/settingsdocument.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

// Creates a line edit owned by `parent` and gives it an object name, so each field can be looked
// up by name.
QLineEdit* edit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A core problem ("the mod needs a name") as a sentence of its own.
QString sentence(const std::string& text)
{
    QString s = fromStd(text);
    // Only the first character is raised to upper case and a full stop is added: "the mod needs a
    // name" becomes "The mod needs a name.", and an empty text comes back as ".".
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s + QLatin1Char('.');
}

}  // namespace

RemasteredModDialog::RemasteredModDialog(Prompter& prompter,
                                         FilePicker& picker,
                                         const QString& documents,
                                         const QString& author,
                                         const QString& description,
                                         QWidget* parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_picker(picker)
    , m_name(edit("modNameEdit", this))
    , m_author(edit("authorEdit", this))
    , m_version(edit("versionEdit", this))
    , m_description(edit("descriptionEdit", this))
    , m_folder(edit("folderEdit", this))
    , m_workshop(
          new QCheckBox(QStringLiteral("&Workshop-ready: the mod inside a folder of its own, to upload whole"), this))
    , m_preview(new QLabel(this))
{
    setObjectName(QStringLiteral("RemasteredModDialog"));
    setWindowTitle(QStringLiteral("Compile as Remastered Mod"));
    m_workshop->setObjectName(QStringLiteral("workshopCheck"));
    m_preview->setObjectName(QStringLiteral("previewLabel"));
    m_preview->setWordWrap(true);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_author->setText(author);
    m_description->setText(description);
    m_version->setText(QStringLiteral("1.0"));
    m_version->setPlaceholderText(QStringLiteral("X.Y"));
    m_name->setPlaceholderText(QStringLiteral("shown in the game's Mods list; also the folder's name"));

    // The default folder is derived from the documents path. When the core finds none, the folder
    // field stays empty and the note names the expected location instead.
    const auto modsFolder = core::defaultRemasteredModsFolder(core::pathFromUtf8(toStd(documents)));
    auto* folderNote = new QLabel(this);
    folderNote->setObjectName(QStringLiteral("folderNote"));
    folderNote->setWordWrap(true);
    if (modsFolder) {
        m_folder->setText(QDir::toNativeSeparators(fromStd(core::utf8Text(*modsFolder))));
        folderNote->setText(QStringLiteral("The Remastered Collection's mods folder: the game lists the mod under "
                                           "Options > Mods."));
    } else {
        folderNote->setText(
            QStringLiteral("The Remastered Collection's mods folder (%1) was not found; choose a folder and copy the "
                           "mod there later.")
                .arg(QDir::toNativeSeparators(QDir(documents).filePath(qs(core::kRemasteredModsFolder)))));
    }
    auto* browseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    connect(browseButton, &QPushButton::clicked, this, &RemasteredModDialog::browse);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browseButton);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // Each caption's label becomes the buddy of its field, so the &-mnemonic in the caption moves
    // focus into that field.
    const auto row = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row("Mod &name", m_name);
    row("&Author", m_author);
    row("&Version", m_version);
    row("&Description", m_description);
    // The folder row is a layout rather than a widget, so it cannot go through `row`; its label is
    // made the buddy of the line edit inside the row instead.
    auto* folderLabel = new QLabel(QStringLiteral("&Folder"), this);
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);
    // Rows with an empty caption place the note and the checkbox in the field column, under the
    // edits.
    form->addRow(QString(), folderNote);
    form->addRow(QString(), m_workshop);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Compile"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RemasteredModDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_preview);
    layout->addStretch();
    layout->addWidget(buttons);
    // Only the name, the folder and the workshop box feed the preview path, so author, version and
    // description are not connected to it.
    for (QLineEdit* e : {m_name, m_folder})
        connect(e, &QLineEdit::textChanged, this, &RemasteredModDialog::updatePreview);
    connect(m_workshop, &QCheckBox::toggled, this, &RemasteredModDialog::updatePreview);
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 50);
    folderNote->setMinimumWidth(m_name->minimumWidth());  // a wrapped note asks for too little room
    // Called once here so the preview shows a text before any field has changed.
    updatePreview();
}

core::ModFolderRequest RemasteredModDialog::request() const
{
    core::ModFolderRequest r;
    // The folder text is trimmed and converted to forward slashes before it becomes a path, so the
    // path does not depend on which separator the user typed.
    r.folder = core::pathFromUtf8(toStd(QDir::fromNativeSeparators(m_folder->text().trimmed())));
    r.workshop = m_workshop->isChecked();
    // The manifest holds UTF-8 text, as the launcher reads it.
    r.manifest.name = toStd(m_name->text().trimmed());
    r.manifest.author = toStd(m_author->text().trimmed());
    r.manifest.description = toStd(m_description->text().trimmed());
    // An unparseable version leaves the manifest's version fields as constructed. problem()
    // reports that case on its own.
    if (const auto v = core::parseModVersion(toStd(m_version->text().trimmed()))) {
        r.manifest.versionHigh = v->first;
        r.manifest.versionLow = v->second;
    }
    return r;
}

QString RemasteredModDialog::problem() const
{
    // The checks run in this order: version first, because request() drops a bad version without a
    // word; then an empty folder; then the core's check of the whole request; and last, whether
    // the folder exists on disk. Only the first problem found is returned.
    if (!core::parseModVersion(toStd(m_version->text().trimmed())))
        return QString::fromLatin1(kModVersionProblem);
    const core::ModFolderRequest r = request();
    if (r.folder.empty())
        return QString::fromLatin1(kModFolderMissing);
    if (const auto p = core::modFolderProblem(r))
        return sentence(*p);
    // Existence is tested on the trimmed text as typed, and only after the core checks have
    // passed.
    if (!QFileInfo(m_folder->text().trimmed()).isDir())
        return QString::fromLatin1(kModFolderNotFound).arg(m_folder->text().trimmed());
    return {};
}

void RemasteredModDialog::accept()
{
    // Both the OK button and any direct call to accept() pass through problem(). On a problem the
    // error is shown and the dialog stays open.
    if (const QString p = problem(); !p.isEmpty()) {
        m_prompter.error(this, p);
        return;
    }
    QDialog::accept();
}

void RemasteredModDialog::browse()
{
    // The picker starts at the current folder text. A cancelled pick leaves the field as it was; a
    // chosen folder goes through setText, whose textChanged signal refreshes the preview.
    const auto folder = m_picker.openFolder(
        this, {QStringLiteral("Select The Folder For The Mod"), QString(), m_folder->text().trimmed(), {}});
    if (folder)
        m_folder->setText(QDir::toNativeSeparators(*folder));
}

void RemasteredModDialog::updatePreview()
{
    const core::ModFolderRequest r = request();
    // When the name yields an empty folder name, or no folder is given, a prompt replaces the
    // path. Otherwise the preview shows the path that r.modFolder() builds from the request.
    if (core::modFolderName(r.manifest.name).empty() || r.folder.empty()) {
        m_preview->setText(QStringLiteral("The mod's folder: give a name and a folder"));
        return;
    }
    m_preview->setText(QStringLiteral("The mod's folder: ")
                       + QDir::toNativeSeparators(fromStd(core::utf8Text(r.modFolder()))));
}

}  // namespace qrvn::ui
