/*
 * Shows one tip at a time from the hints library, lets the user step through the tips and
 * remembers between starts where to go on. The constructor builds the widgets, reads the tip count
 * from string 0 above the tips' base, and picks the first tip from the stored next-tip number.
 * showTip loads and shows one tip. nextTip and the constructor follow each shown tip with
 * storeNext, which writes the number after it to the preferences. If the library is missing or the
 * count is not positive, a notice replaces the tip and Show Me and Next Tip are disabled. done
 * hands the check box to the context on every close.
 */
#include "utilities/welcomewindow.h"

#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "rules/importlog.h"
#include "utilities/hintslibrary.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

// Both error notices build their text through this, so they name the same address.
QString supportAddress()
{
    return qs(core::kBugReportAddress);
}

// Creates the button as a child of `parent`, names it for lookup and adds it to `layout`; the
// caller keeps the pointer to connect its click.
QPushButton* addButton(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

}  // namespace

QString TF_Welcome::initErrorText()
{
    return QStringLiteral("An Error Occurred Initialising The Hints.DLL file, please e-mail ") + supportAddress()
           + QStringLiteral(" repeating this message.\nThanks.");
}

// The number is the tip that failed, so tip 7 gives "...Tip Number 7, please e-mail ...".
QString TF_Welcome::loadErrorText(int tip)
{
    return QStringLiteral("An Error Occurred Loading Tip Number ") + QString::number(tip)
           + QStringLiteral(", please e-mail ") + supportAddress()
           + QStringLiteral(" repeating this message.\nThanks.");
}

QString TF_Welcome::missingLibraryText()
{
    return QStringLiteral("... You have not got the Hints.DLL file!! It can be downloaded from any of the Quorvane 98 "
                          "web-sites. Please refer to the \"Online Menu\" for links.");
}

TF_Welcome::TF_Welcome(WelcomeContext context, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("TF_Welcome"));
    setWindowTitle(QStringLiteral("Welcome"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Welcome to Quorvane 98"), this);
    title->setObjectName(QStringLiteral("L_Title"));
    QFont big = title->font();
    // The title is scaled from its own font rather than set to a fixed size, so a 10 point font
    // becomes 16 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(QStringLiteral("Version ") + m_context.versionText, this);
    version->setObjectName(QStringLiteral("L_Version"));
    layout->addWidget(title);
    layout->addWidget(version);

    auto* box = new QGroupBox(QStringLiteral("Did You Know..."), this);
    box->setObjectName(QStringLiteral("GB_Tip"));
    auto* boxLayout = new QVBoxLayout(box);
    m_tip = new QLabel(box);
    m_tip->setObjectName(QStringLiteral("L_Tip"));
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tip->setMinimumSize(380, 90);
    boxLayout->addWidget(m_tip, 1);
    auto* showMeRow = new QHBoxLayout;
    showMeRow->addStretch(1);
    m_showMe = addButton(box, showMeRow, "B_ShowMe", "&Show Me");
    boxLayout->addLayout(showMeRow);
    layout->addWidget(box, 1);

    m_showAtStart = new QCheckBox(QStringLiteral("&Show This Window The Next Time That You Start Quorvane 98"), this);
    m_showAtStart->setObjectName(QStringLiteral("CB_ShowAtStart"));
    m_showAtStart->setChecked(m_context.showAtStart);
    layout->addWidget(m_showAtStart);

    auto* buttons = new QHBoxLayout;
    QPushButton* whatsNew = addButton(this, buttons, "B_WhatsNew", "Whats &New");
    QPushButton* tutorial = addButton(this, buttons, "B_Tutorial", "Quorvane 98 &Tutorial");
    buttons->addStretch(1);
    m_next = addButton(this, buttons, "B_NextTip", "Next &Tip");
    QPushButton* close = addButton(this, buttons, "B_Close", "Close");
    // As the default button, Close is what Enter presses.
    close->setDefault(true);
    layout->addLayout(buttons);
    // Hidden when none of the tutorial files is present; the click handler searches the folder
    // again and passes the path it finds.
    tutorial->setVisible(!tutorialFile().isEmpty());

    connect(m_showMe, &QPushButton::clicked, this, &TF_Welcome::showMe);
    connect(m_next, &QPushButton::clicked, this, &TF_Welcome::nextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The context callbacks may be left empty, so each is tested before it is called.
    connect(whatsNew, &QPushButton::clicked, this, [this] {
        if (m_context.whatsNew)
            m_context.whatsNew();
    });
    connect(tutorial, &QPushButton::clicked, this, [this] {
        if (m_context.tutorial)
            m_context.tutorial(tutorialFile());
    });

    // The tip count is string 0 above the tips' base; a text that is not a number counts as 0.
    m_base = m_context.library.id(99);
    // m_count keeps its initial 0 when the library is not loaded, the base is 0 or string 0 is
    // missing.
    if (m_context.library.isLoaded() && m_base != 0)
        if (const auto count = m_context.library.string(m_base))
            m_count = core::parseWholeNumber(count->toStdString()).value_or(0);
    // Tested before the count, so a missing library shows its own notice and not the
    // initialisation error.
    if (!m_context.library.isLoaded()) {
        m_tip->setText(missingLibraryText());
        m_showMe->setEnabled(false);
        m_next->setEnabled(false);
        return;
    }
    // A negative count is set to 0, the value that nextTip's guard tests.
    if (m_count <= 0) {
        m_count = 0;
        m_tip->setText(initErrorText());
        m_showMe->setEnabled(false);
        m_next->setEnabled(false);
        return;
    }
    const auto stored = m_context.store.read(kNextTipKey);
    // A missing or non-numeric stored value starts at tip 1.
    const int next = stored ? core::parseWholeNumber(*stored).value_or(1) : 1;
    // An out-of-range stored number falls back to 1: with 20 tips, a stored 25 or 0 shows tip 1.
    showTip(next < 1 || next > m_count ? 1 : next);
    storeNext();
}

QString TF_Welcome::tutorialFile() const
{
    const QDir folder(m_context.programFolder);
    // The names are tried in this order, so an EXE wins over an HLP, and an HLP over a CHM.
    for (const char* name : {"QRVN_TUT.EXE", "QRVN_TUT.HLP", "QRVN_TUT.CHM"}) {
        const QString wanted = QString::fromLatin1(name);
        // Found whatever the letter case, as on the systems the files were named for.
        const QStringList found = folder.entryList({wanted}, QDir::Files);
        if (!found.isEmpty())
            return folder.absoluteFilePath(found.first());
    }
    return {};
}

QString TF_Welcome::tipText() const
{
    return m_tip->text();
}

void TF_Welcome::showTip(int n)
{
    m_current = n;
    // Tip n is the string n places above the base; with no base no string is asked for, and the
    // load error is shown.
    const auto tip = m_base ? m_context.library.string(m_base + static_cast<std::uint32_t>(n)) : std::nullopt;
    if (tip) {
        QString text = fromCodePage(tip->toStdString());
        // Tips stored with CR LF line ends get a single line break per line in the label.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_tip->setText(text);
    } else {
        m_tip->setText(loadErrorText(n));
    }
    // Show Me is only useful while a real tip is on screen, so a load error disables it.
    m_showMe->setEnabled(tip.has_value());
}

void TF_Welcome::storeNext()
{
    // After the last tip this stores one past the count, e.g. 21 of 20; the constructor's range
    // check turns that into 1 on the next start.
    m_context.store.write(kNextTipKey, std::to_string(m_current + 1));
}

void TF_Welcome::nextTip()
{
    if (m_count <= 0)
        return;
    // Wraps to the first tip after the last: with 3 tips, tip 3 is followed by tip 1.
    showTip(m_current >= m_count ? 1 : m_current + 1);
    storeNext();
}

void TF_Welcome::showMe()
{
    // The tip number and the callback are copied before accept(), so the callback runs after the
    // window has closed, with the tip that was showing.
    const int tip = m_current;
    auto open = m_context.showMe;
    accept();
    if (open)
        open(tip);
}

void TF_Welcome::done(int result)
{
    // Runs for every way of closing, whether by accept or reject, so the check box is saved even
    // when the window is closed with Escape.
    if (m_context.storeShowAtStart)
        m_context.storeShowAtStart(m_showAtStart->isChecked());
    QDialog::done(result);
}

}  // namespace qrvn::ui
