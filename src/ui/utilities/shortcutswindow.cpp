/*
 * Builds the link choices shared by the shortcuts window and the setup wizard, and the shortcuts
 * window itself. LinkChoicesBox turns its check boxes into a ShortcutPlan. The window checks that
 * plan with checkShortcutPlan and hands it to the desktop integration, which creates the links or,
 * on removal, takes away those it made. Web site addresses are read from the preferences once,
 * when a box is built, and go into every plan the box makes.
 */
#include "utilities/shortcutswindow.h"

#include "platform/desktopintegration.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "utilities/setupwizard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qrvn::ui {

using namespace core::desktop;

std::map<std::string, std::string> webSiteAddresses(const core::PreferencesStore& store)
{
    std::map<std::string, std::string> sites;
    for (const WebSite& site : kWebSites) {
        // A missing key reads as empty, and after trimming a value of only spaces also counts as
        // unset, so neither is added.
        const std::string address = core::trimmed(store.read(site.key).value_or(std::string()));
        if (!address.empty())
            sites.emplace(site.name, address);
    }
    return sites;
}

LinkChoicesBox::LinkChoicesBox(DesktopIntegration& desktop,
                               const std::map<std::string, std::string>& webSites,
                               bool withDesktopLink,
                               QWidget* parent)
    : QWidget(parent)
    , m_webSites(webSites)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* links = new QGroupBox(QStringLiteral("Links"), this);
    auto* linksLayout = new QVBoxLayout(links);
    int index = 0;
    for (const LinkChoice c : kLinkChoices) {
        auto* b = new QCheckBox(qs(linkCaption(c)), links);
        // Names follow kLinkChoices order: the first choice is link0, the second link1.
        b->setObjectName(QStringLiteral("link%1").arg(index++));
        // The web sites choice depends only on an address being set; every other choice depends on
        // its target existing when the box is built.
        b->setEnabled(c == LinkChoice::WebSites ? !webSites.empty() : desktop.targetExists(c));
        if (c == LinkChoice::WebSites && webSites.empty())
            b->setToolTip(QStringLiteral("No web site address is set in the preferences."));
        m_choices[c] = b;
        linksLayout->addWidget(b);
    }
    auto* folders = new QGroupBox(QStringLiteral("Where"), this);
    auto* foldersLayout = new QVBoxLayout(folders);
    m_startMenu = new QCheckBox(QStringLiteral("Create Start Menu Group"), folders);
    m_startMenu->setObjectName(QStringLiteral("startMenuGroup"));
    m_desktopFolder = new QCheckBox(QStringLiteral("Create Folder on Desktop"), folders);
    m_desktopFolder->setObjectName(QStringLiteral("desktopFolder"));
    foldersLayout->addWidget(m_startMenu);
    foldersLayout->addWidget(m_desktopFolder);
    // Without the desktop link m_desktopLink stays null, which plan() and tickAutomatic() check
    // for.
    if (withDesktopLink) {
        m_desktopLink = new QCheckBox(QStringLiteral("Create A Deskop Link To The Application File"), folders);
        m_desktopLink->setObjectName(QStringLiteral("desktopLink"));
        foldersLayout->addWidget(m_desktopLink);
    }
    layout->addWidget(links);
    layout->addWidget(folders);
}

ShortcutPlan LinkChoicesBox::plan() const
{
    ShortcutPlan plan;
    for (const auto& [c, b] : m_choices) {
        // A disabled box is left out even when ticked.
        if (b->isEnabled() && b->isChecked())
            plan.links.insert(c);
    }
    plan.startMenuGroup = m_startMenu->isChecked();
    plan.desktopFolder = m_desktopFolder->isChecked();
    // False when the box was built without the desktop link.
    plan.desktopLink = m_desktopLink && m_desktopLink->isChecked();
    // Each plan carries its own copy of the addresses read at construction.
    plan.webSites = m_webSites;
    return plan;
}

void LinkChoicesBox::tickAllFiles()
{
    for (const auto& [c, b] : m_choices) {
        // Only ticks, never unticks, and leaves the web sites choice and the folder boxes as they
        // are.
        if (c != LinkChoice::WebSites && b->isEnabled())
            b->setChecked(true);
    }
}

void LinkChoicesBox::tickAutomatic()
{
    for (const auto& [c, b] : m_choices)
        b->setChecked(b->isEnabled());
    m_startMenu->setChecked(true);
    m_desktopFolder->setChecked(false);
    if (m_desktopLink)
        m_desktopLink->setChecked(true);
}

TF_CreateShortcuts::TF_CreateShortcuts(const Services& services, DesktopIntegration& desktop, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_desktop(desktop)
{
    setObjectName(QStringLiteral("TF_CreateShortcuts"));
    setWindowTitle(QStringLiteral("Create Windows Shell Shortcuts"));
    // This window passes false, so it offers no desktop link to the application.
    m_choices = new LinkChoicesBox(desktop, webSiteAddresses(services.store), false, this);
    auto* note = new QLabel(QString::fromLatin1(kMissingLinksNote), this);
    note->setWordWrap(true);
    auto* all = new QPushButton(QStringLiteral("Create All Shortcuts"), this);
    all->setObjectName(QStringLiteral("createAll"));
    auto* applyButton = new QPushButton(QStringLiteral("&Apply"), this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    auto* remove = new QPushButton(QStringLiteral("&Remove Shortcuts"), this);
    remove->setObjectName(QStringLiteral("removeShortcuts"));
    remove->setToolTip(QStringLiteral("Remove every shortcut Quorvane 98 has made"));
    auto* wizard = new QPushButton(QStringLiteral("Setup &Wizard..."), this);
    wizard->setObjectName(QStringLiteral("wizardButton"));
    wizard->setToolTip(QStringLiteral("Run the setup wizard: shortcuts and file types in one go"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    // With auto-default off, pressing Enter does not press whichever button has focus, such as
    // Remove Shortcuts.
    for (QPushButton* b : {all, applyButton, remove, wizard, close, help})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(remove);
    buttons->addWidget(wizard);
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_choices);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(all, &QPushButton::clicked, this, [this] { m_choices->tickAllFiles(); });
    connect(applyButton, &QPushButton::clicked, this, &TF_CreateShortcuts::apply);
    connect(remove, &QPushButton::clicked, this, &TF_CreateShortcuts::removeAll);
    connect(wizard, &QPushButton::clicked, this, [this] {
        // The wizard runs modally over this window and uses the same desktop integration.
        TF_SetupWiz setup(m_services, m_desktop, this);
        setup.exec();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_services.help.showContext(66); });
}

void TF_CreateShortcuts::apply()
{
    const ShortcutPlan plan = m_choices->plan();
    // A refusal is only shown to the user, and nothing is created.
    if (const auto refusal = checkShortcutPlan(plan)) {
        m_services.prompter.tell(this, qs(*refusal));
        return;
    }
    const QStringList failures = m_desktop.createShortcuts(plan);
    if (!failures.isEmpty()) {
        m_services.prompter.error(
            this, QStringLiteral("The shortcuts could not be created:\n") + failures.join(QLatin1Char('\n')));
        return;
    }
    m_services.prompter.inform(this, QStringLiteral("The shortcuts were created."));
}

void TF_CreateShortcuts::removeAll()
{
    // Removal ignores the current ticks and asks the integration to remove every link it made.
    const QStringList failures = m_desktop.removeShortcuts();
    if (!failures.isEmpty()) {
        m_services.prompter.error(
            this, QStringLiteral("Some shortcuts could not be removed:\n") + failures.join(QLatin1Char('\n')));
        return;
    }
    m_services.prompter.inform(this, QStringLiteral("The shortcuts were removed."));
}

}  // namespace qrvn::ui
