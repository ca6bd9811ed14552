/*
 * Lists the .qvt files of the user's folder and of the shipped folder, keeping the user's file
 * when the two share a name in any case, and stores each item's path and shipped flag in item
 * roles. Choosing a row reads the file's header into the information labels and enables Delete for
 * the user's templates only. Delete asks, removes the file and refills the list. Use asks Yes, No
 * or Cancel, then records a Result and the chosen path before accepting, and Close records
 * Nothing. Callers read result() and chosenFile() after the dialog ends.
 */
#include "shell/templatemanager.h"

#include "files/settingsfile.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "text/codepage.h"
#include "text/oledate.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// Item data roles: the full path of the file, and whether it comes from the shipped folder.
constexpr int kPathRole = Qt::UserRole;
constexpr int kShippedRole = Qt::UserRole + 1;

QPushButton* button(const char* caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

TF_TempMan::TF_TempMan(
    const QString& folder, const QString& shippedFolder, Prompter& prompter, HelpProvider& help, QWidget* parent)
    : QDialog(parent)
    , m_folder(folder)
    , m_shippedFolder(shippedFolder)
    , m_prompter(prompter)
    , m_delete(button("Delete Template", "deleteButton", this))
    , m_list(new QListWidget(this))
    , m_seeInfo(new QCheckBox(QStringLiteral("See File Information"), this))
    , m_info(new QWidget(this))
    , m_author(valueLabel("authorLabel", m_info))
    , m_version(valueLabel("versionLabel", m_info))
    , m_created(valueLabel("createdLabel", m_info))
    , m_template(valueLabel("templateLabel", m_info))
    , m_description(valueLabel("descriptionLabel", m_info))
{
    setObjectName(QStringLiteral("TF_TempMan"));
    setWindowTitle(QStringLiteral("Template Manager"));
    m_list->setObjectName(QStringLiteral("templateList"));
    m_seeInfo->setObjectName(QStringLiteral("seeInfoCheck"));

    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(m_seeInfo);
    // m_delete is kept as a member because fillList and showInfo switch it on and off.
    auto* del = m_delete;
    auto* use = button("&Use", "useButton", this);
    auto* closeButton = button("&Close", "closeButton", this);
    auto* helpButton = button("&Help", "helpButton", this);
    for (QPushButton* b : {del, use, closeButton, helpButton})
        left->addWidget(b);

    auto* form = new QFormLayout(m_info);
    auto* heading = new QLabel(QStringLiteral("File Information"), m_info);
    form->addRow(heading);
    form->addRow(QStringLiteral("Author :"), m_author);
    form->addRow(QStringLiteral("File Version :"), m_version);
    form->addRow(QStringLiteral("Creation Date :"), m_created);
    form->addRow(QStringLiteral("Template :"), m_template);
    form->addRow(QStringLiteral("Description :"), m_description);
    m_info->setMinimumWidth(260);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(m_info, 1);
    // The information panel starts hidden and follows the "See File Information" box.
    setInfoVisible(false);

    connect(m_seeInfo, &QCheckBox::toggled, this, &TF_TempMan::setInfoVisible);
    // This also fires when the row becomes none, for example when fillList clears the list, and
    // showInfo then disables Delete.
    connect(m_list, &QListWidget::currentRowChanged, this, &TF_TempMan::showInfo);
    connect(del, &QPushButton::clicked, this, &TF_TempMan::deleteTemplate);
    connect(use, &QPushButton::clicked, this, &TF_TempMan::useTemplate);
    connect(closeButton, &QPushButton::clicked, this, [this] {
        m_result = Result::Nothing;
        reject();
    });
    // help is captured by reference, so the HelpProvider must outlive the dialog.
    connect(helpButton, &QPushButton::clicked, this, [&help] { help.showContext(53); });

    // A failure is only reported; the list is still filled from both folders.
    if (!QDir().mkpath(m_folder))
        m_prompter.tell(this, QStringLiteral("Couldn't create Directory : ") + m_folder);
    fillList();
}

void TF_TempMan::fillList()
{
    m_list->clear();
    QStringList seen;
    // The user's folder comes first, so its templates claim their names before the shipped ones.
    for (const QString& folder : {m_folder, m_shippedFolder}) {
        const QDir dir(folder);
        // When both paths are the same, no item counts as shipped, so every template there can be
        // deleted.
        const bool shipped = folder == m_shippedFolder && folder != m_folder;
        // The templates' extension in any case: the folder may come from a system that ignores case.
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            // With "Base.QVT" in the user's folder and "base.qvt" shipped, only the user's file is
            // listed.
            if (!name.endsWith(QStringLiteral(".qvt"), Qt::CaseInsensitive) || seen.contains(name, Qt::CaseInsensitive))
                continue;
            seen << name;
            auto* item = new QListWidgetItem(name, m_list);
            item->setData(kPathRole, dir.filePath(name));
            item->setData(kShippedRole, shipped);
            if (shipped)
                item->setToolTip(QStringLiteral("Shipped with Quorvane 98 (") + QDir::toNativeSeparators(folder)
                                 + QStringLiteral("); it can be used but not deleted"));
        }
    }
    // Items from both folders are sorted together by their text.
    m_list->sortItems();
    // Delete stays off until a row is chosen.
    m_delete->setEnabled(false);
}

void TF_TempMan::setInfoVisible(bool visible)
{
    m_info->setVisible(visible);
    // The dialog is resized to fit whether or not the panel is shown.
    adjustSize();
}

QString TF_TempMan::selectedPath() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // An empty path means nothing is selected; every caller tests for it first.
    return item ? item->data(kPathRole).toString() : QString();
}

void TF_TempMan::selectTemplate(const QString& name)
{
    const auto items = m_list->findItems(name, Qt::MatchExactly);
    if (!items.isEmpty())
        m_list->setCurrentItem(items.front());
}

void TF_TempMan::showInfo()
{
    const QString path = selectedPath();
    // Delete is enabled only for a selected template from the user's folder.
    m_delete->setEnabled(!path.isEmpty() && !m_list->currentItem()->data(kShippedRole).toBool());
    if (path.isEmpty())
        return;
    core::HeaderInfo info;
    if (!core::readHeaderInfo(path.toStdString(), info))
        return;  // the labels keep what they showed
    // A header reporting "INVALID FILE" blanks the labels, so no values from an earlier template
    // remain.
    if (info.templateName == "INVALID FILE") {
        for (QLabel* l : {m_author, m_version, m_created, m_template, m_description})
            l->clear();
        return;
    }
    m_author->setText(fromCodePage(info.author));
    m_version->setText(QString::number(info.fileVersion));
    // A date of 0 is shown as blank instead of being converted.
    m_created->setText(info.dateCreated == 0 ? QString() : QString::fromStdString(core::oleDateText(info.dateCreated)));
    m_template->setText(fromCodePage(info.templateName));
    m_description->setText(fromCodePage(info.description));
}

void TF_TempMan::deleteTemplate()
{
    const QString path = selectedPath();
    // The checks are repeated because deleteTemplate is public and can be called while the button
    // is disabled.
    if (path.isEmpty() || m_list->currentItem()->data(kShippedRole).toBool())
        return;
    Question q;
    q.kind = Question::Kind::Confirmation;
    q.text =
        QStringLiteral("Are you sure you want to delete \"") + m_list->currentItem()->text() + QStringLiteral("\" ?");
    q.buttons = Buttons::YesNo;
    q.defaultAnswer = Answer::No;  // Yes deletes the file
    if (m_prompter.ask(this, q) != Answer::Yes)
        return;
    const QString shown = QDir::toNativeSeparators(path);
    // The list is refilled whether or not the removal worked.
    if (QFile::remove(path))
        m_prompter.tell(this, QLatin1Char('"') + shown + QStringLiteral("\" was deleted."));
    else
        m_prompter.tell(this, QLatin1Char('"') + shown + QStringLiteral("\" was not deleted due to an error."));
    fillList();
}

void TF_TempMan::useTemplate()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    Question q;
    q.kind = Question::Kind::Confirmation;
    q.text =
        QStringLiteral("Create a new settings file based on ") + m_list->currentItem()->text() + QStringLiteral(" ?");
    q.buttons = Buttons::YesNoCancel;
    q.defaultAnswer = Answer::Yes;
    q.helpContext = 52;
    const Answer a = m_prompter.ask(this, q);
    // Cancel leaves the dialog open, with the result and the chosen file unchanged.
    if (a == Answer::Cancel)
        return;
    // Yes gives CreateBasedOn with the native path of the file; No gives Create with an empty
    // path.
    m_result = a == Answer::Yes ? Result::CreateBasedOn : Result::Create;
    m_chosen = a == Answer::Yes ? QDir::toNativeSeparators(path) : QString();
    accept();
}

}  // namespace qrvn::ui
