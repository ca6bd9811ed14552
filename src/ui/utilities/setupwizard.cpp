/*
 * Builds the setup wizard as a dialog with a fixed side note, a stack of four pages and a
 * Help/Back/Next/Cancel row. next() and back() walk the stack: automatic mode ticks preset choices
 * and jumps from the welcome page to the finish page, while custom mode passes through the links
 * page and the file-types page. Each arrival on the finish page rebuilds the summary from the
 * current choices. Finish creates the links first, then registers file types, and stops at the
 * first failed step with the dialog still open.
 */
#include "utilities/setupwizard.h"

#include "platform/desktopintegration.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "shell/appinfo.h"
#include "utilities/shortcutswindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qrvn::ui {

using namespace core::desktop;

namespace {

// Stack indices in the order the pages are added; the finish page sits at index 1 although it is
// shown last, so page() reports it as 2.
constexpr int kWelcome = 0;
constexpr int kFinish = 1;
constexpr int kCustom1 = 2;
constexpr int kCustom2 = 3;

// The order must match kFileTypes, since typeBox() and chosenTypes() read the i-th check box as
// kFileTypes[i].
constexpr const char* kTypeCaptions[] = {".Qvs Extension", ".Qvt Extension", ".Rap Extension", ".Ini Extension"};

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    // Scales the label's current point size by 1.2, so 10 pt becomes 12 pt.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TF_SetupWiz::TF_SetupWiz(const Services& services, DesktopIntegration& desktop, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_desktop(desktop)
{
    setObjectName(QStringLiteral("TF_SetupWiz"));
    setWindowTitle(qs(core::kApplicationTitle) + QStringLiteral(" Setup Wizard"));

    auto* side = new QLabel(
        QStringLiteral("This wizard puts Quorvane 98 into your desktop: links to the program and its files, and "
                       "the file types it opens. It changes nothing for other users, and nothing at all until "
                       "you click Finish. Everything it creates can be removed again from the Utilities menu "
                       "(shortcuts) and the Options window (file types)."),
        this);
    side->setObjectName(QStringLiteral("sidePanel"));
    side->setWordWrap(true);
    side->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    side->setFrameShape(QFrame::StyledPanel);
    side->setMargin(8);
    // A fixed width keeps the note's line breaks steady while the page stack takes the remaining
    // space.
    side->setFixedWidth(180);

    m_pages = new QStackedWidget(this);
    // Page 1: welcome and the mode.
    auto* welcome = new QWidget(m_pages);
    auto* wl = new QVBoxLayout(welcome);
    wl->addWidget(heading(QStringLiteral("Welcome To The Quorvane 98 Setup Wizard"), welcome));
    m_automatic = new QRadioButton(QStringLiteral("Automatic"), welcome);
    m_automatic->setObjectName(QStringLiteral("automatic"));
    // Automatic is preselected, so pressing Next straight away takes the automatic path.
    m_automatic->setChecked(true);
    m_custom = new QRadioButton(QStringLiteral("Custom"), welcome);
    m_custom->setObjectName(QStringLiteral("custom"));
    wl->addWidget(m_automatic);
    wl->addWidget(m_custom);
    wl->addStretch();
    // Page 2: finish, with what Finish will do.
    auto* finishPage = new QWidget(m_pages);
    auto* fl = new QVBoxLayout(finishPage);
    fl->addWidget(heading(QStringLiteral("To Complete the wizard, simply click the finish button."), finishPage));
    m_summary = new QLabel(finishPage);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    fl->addWidget(m_summary);
    fl->addStretch();
    // Page 3: the links.
    auto* custom1 = new QWidget(m_pages);
    auto* c1 = new QVBoxLayout(custom1);
    c1->addWidget(heading(QStringLiteral("Custom Mode, Page 1 of 2"), custom1));
    // Passing true gives the wizard's box the desktop link to the application. The web site
    // addresses are read from the preferences once, here.
    m_choices = new LinkChoicesBox(desktop, webSiteAddresses(services.store), true, custom1);
    c1->addWidget(m_choices);
    auto* note = new QLabel(QString::fromLatin1(kMissingLinksNote), custom1);
    note->setWordWrap(true);
    c1->addWidget(note);
    c1->addStretch();
    // Page 4: the file types.
    auto* custom2 = new QWidget(m_pages);
    auto* c2 = new QVBoxLayout(custom2);
    c2->addWidget(heading(QStringLiteral("Custom Mode, Page 2 of 2"), custom2));
    for (const char* caption : kTypeCaptions) {
        auto* b = new QCheckBox(QString::fromLatin1(caption), custom2);
        // The object name comes from the three letters after the dot: ".Qvs Extension" gives
        // "typeQvs".
        b->setObjectName(QStringLiteral("type") + QString::fromLatin1(caption).mid(1, 3));
        m_types << b;
        c2->addWidget(b);
    }
    auto* typesNote =
        new QLabel(QStringLiteral("Settings (.qvs) and template (.qvt) files will open in Quorvane 98. "
                                  "For .rap and .ini files Quorvane 98 is only offered in \"Open with\"."),
                   custom2);
    typesNote->setWordWrap(true);
    c2->addWidget(typesNote);
    c2->addStretch();
    // Added in the order kWelcome, kFinish, kCustom1, kCustom2, so each stack index equals its
    // constant.
    for (QWidget* p : {welcome, finishPage, custom1, custom2})
        m_pages->addWidget(p);

    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    m_back = new QPushButton(QStringLiteral("<- &Back"), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_next = new QPushButton(QStringLiteral("&Next ->"), this);
    m_next->setObjectName(QStringLiteral("nextButton"));
    // Next is the default button, so Enter advances, and on the finish page it runs Finish.
    m_next->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(cancel);

    auto* body = new QHBoxLayout;
    body->addWidget(side);
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(help, &QPushButton::clicked, this, [this] { m_services.help.showContext(67); });
    connect(m_back, &QPushButton::clicked, this, &TF_SetupWiz::back);
    connect(m_next, &QPushButton::clicked, this, &TF_SetupWiz::next);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Starting through showPage rather than setCurrentIndex also disables Back and sets Next's
    // caption.
    showPage(kWelcome);
}

int TF_SetupWiz::page() const
{
    static constexpr int kNumbers[] = {1, 2, 3, 4};
    // Maps the stack index to the number shown to callers: index 0 gives 1, index 1 (finish) gives
    // 2, index 3 gives 4.
    return kNumbers[m_pages->currentIndex()];
}

QCheckBox* TF_SetupWiz::typeBox(FileType type) const
{
    // Relies on the boxes following kFileTypes order; a type not found within the first
    // m_types.size() entries yields nullptr.
    for (int i = 0; i < m_types.size(); ++i) {
        if (kFileTypes[i] == type)
            return m_types[i];
    }
    return nullptr;
}

void TF_SetupWiz::showPage(int index)
{
    m_pages->setCurrentIndex(index);
    // Back is off only on the welcome page, and Next reads Finish only on the finish page.
    m_back->setEnabled(index != kWelcome);
    m_next->setText(index == kFinish ? QStringLiteral("&Finish") : QStringLiteral("&Next ->"));
    // The summary is rebuilt on every arrival, so it reflects choices changed after going back.
    if (index == kFinish)
        refreshSummary();
}

void TF_SetupWiz::fillAutomatic()
{
    // Runs on each Next from the welcome page in automatic mode, overwriting any custom ticks made
    // earlier.
    m_choices->tickAutomatic();
    for (QCheckBox* b : std::as_const(m_types))
        b->setChecked(true);
}

void TF_SetupWiz::next()
{
    switch (m_pages->currentIndex()) {
    case kWelcome:
        if (m_automatic->isChecked()) {
            fillAutomatic();
            showPage(kFinish);
        } else {
            showPage(kCustom1);
        }
        break;
    case kCustom1:
        showPage(kCustom2);
        break;
    case kCustom2:
        showPage(kFinish);
        break;
    case kFinish:
        finish();
        break;
    default:
        break;
    }
}

void TF_SetupWiz::back()
{
    switch (m_pages->currentIndex()) {
    case kFinish:
        // Automatic mode skipped the custom pages, so Back returns to the welcome page; custom
        // mode returns to the file types.
        showPage(m_automatic->isChecked() ? kWelcome : kCustom2);
        break;
    case kCustom2:
        showPage(kCustom1);
        break;
    case kCustom1:
        showPage(kWelcome);
        break;
    default:
        break;
    }
}

std::set<FileType> TF_SetupWiz::chosenTypes() const
{
    std::set<FileType> types;
    // The set is ordered by FileType rather than by box order, and holds each type once.
    for (int i = 0; i < m_types.size(); ++i) {
        if (m_types[i]->isChecked())
            types.insert(kFileTypes[i]);
    }
    return types;
}

void TF_SetupWiz::refreshSummary()
{
    const ShortcutPlan plan = m_choices->plan();
    QStringList lines;
    for (const LinkChoice c : kLinkChoices) {
        // Walks kLinkChoices rather than the plan, so the lines follow the order of the boxes;
        // plan.links only holds choices that are both enabled and ticked.
        if (plan.links.count(c))
            lines << QStringLiteral("Link: ") + qs(linkCaption(c));
    }
    if (plan.startMenuGroup)
        lines << QStringLiteral("In the menu group \"Quorvane 98\"");
    if (plan.desktopFolder)
        lines << QStringLiteral("In the folder \"Quorvane 98\" on the desktop");
    // The desktop link line appears only together with the application link itself.
    if (plan.desktopLink && plan.links.count(LinkChoice::Application))
        lines << QStringLiteral("A desktop link to the application");
    for (const FileType t : chosenTypes())
        lines << QStringLiteral("File type: .") + qs(extensionOf(t))
                     + (isOwnType(t) ? QStringLiteral(" (opens in Quorvane 98)") : QStringLiteral(" (Open with)"));
    // An empty list shows a plain notice instead of a header with no lines under it.
    m_summary->setText(lines.isEmpty() ? QStringLiteral("Nothing is chosen.")
                                       : QStringLiteral("Finish will create:\n") + lines.join(QLatin1Char('\n')));
}

bool TF_SetupWiz::finish()
{
    const ShortcutPlan plan = m_choices->plan();
    // checkShortcutPlan returns a refusal text when the plan cannot be carried out. The user sees
    // that text and then the general failure message, and the dialog stays open.
    if (const auto refusal = checkShortcutPlan(plan)) {
        m_services.prompter.tell(this, qs(*refusal));
        m_services.prompter.error(this, QString::fromLatin1(kShortcutsFailed));
        return false;
    }
    // An empty failure list means every link was made.
    const QStringList linkFailures = m_desktop.createShortcuts(plan);
    if (!linkFailures.isEmpty()) {
        m_services.prompter.error(this, linkFailures.join(QLatin1Char('\n')));
        m_services.prompter.error(this, QString::fromLatin1(kShortcutsFailed));
        return false;
    }
    // Chosen types are added to those already registered, so the set handed to registerTypes keeps
    // the earlier ones too; with nothing chosen, registration is skipped.
    std::set<FileType> types = m_desktop.registeredTypes();
    const std::set<FileType> chosen = chosenTypes();
    types.insert(chosen.begin(), chosen.end());
    if (!chosen.empty()) {
        const QStringList typeFailures = m_desktop.registerTypes(types);
        if (!typeFailures.isEmpty()) {
            m_services.prompter.error(this,
                                      QStringLiteral("The file types could not be registered:\n")
                                          + typeFailures.join(QLatin1Char('\n')));
            // Returns with the links from the step above already in place and the dialog still
            // open.
            return false;
        }
    }
    m_services.prompter.inform(this, qs(core::kApplicationTitle) + QStringLiteral(" was successfully set-up."));
    // accept() closes the dialog only after both steps succeeded and the success message was
    // shown.
    accept();
    return true;
}

int runSetupWizard(const Services& services)
{
    // The desktop integration lives on the stack for the wizard's whole modal run.
    SystemDesktopIntegration desktop(services.programPath, services.programFolder);
    TF_SetupWiz wizard(services, desktop);
    wizard.exec();
    // The exit code is 0 whether the wizard was finished or cancelled.
    return 0;
}

}  // namespace qrvn::ui
