/*
 * Shows a document's header fields in a dialog and writes the editable ones back on OK. The
 * constructor reads everything once from the SettingsBlock: file name, version, dates, path,
 * template and the rules fingerprint computed with the passed compile options are shown as labels,
 * while description, author, the two add-on flags and the compile target go into widgets. accept
 * records description, author and flags as one FileProperties change and sets the target
 * separately; Cancel leaves the document untouched.
 */
#include "shell/filepropertieswindow.h"

#include "platform/textconv.h"
#include "rules/compiledriver.h"
#include "shell/settingsdocument.h"
#include "shell/targetchoice.h"
#include "text/codepage.h"
#include "text/oledate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qrvn::ui {

namespace {

using namespace core::fields;

// Sets the object name so the label can be found by it, and returns the label so creation and
// naming fit in one expression.
QLabel* named(QLabel* label, const char* name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

TProperties_Frm::TProperties_Frm(SettingsDocument& document,
                                 QWidget* parent,
                                 const core::CompileOptions& compileOptions)
    : QDialog(parent)
    , m_document(document)
    , m_description(new QLineEdit(this))
    , m_author(new QLineEdit(this))
    , m_requiresCs(new QCheckBox(QStringLiteral("Requires Counterstrike"), this))
    , m_requiresAm(new QCheckBox(QStringLiteral("Requires Aftermath"), this))
    , m_target(targetCombo(this))
{
    setObjectName(QStringLiteral("TProperties_Frm"));
    setWindowTitle(QStringLiteral("File Properties"));
    // All values are read from the block here; later changes to the document do not refresh an
    // open dialog.
    const core::SettingsBlock& b = document.block();
    const std::string current = toStd(document.currentFile());
    auto* layout = new QVBoxLayout(this);

    auto* name = named(new QLabel(fromStd(core::propertiesFileName(current)), this), "fileNameLabel");
    QFont big = name->font();
    // The file name heading is bold and six points above the default size.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(named(new QLabel(QStringLiteral("File Version : %1").arg(b.getInt(header::FileVersion)), this),
                            "versionLabel"));
    layout->addWidget(
        named(new QLabel(QStringLiteral("Date Created : ") + fromStd(core::oleDateText(b.getDate(header::DateCreated))),
                         this),
              "createdLabel"));
    const double compiled = b.getDate(header::DateLastCompiled);
    auto* compiledLabel =
        named(new QLabel(QStringLiteral("Date Last Compiled : ") + fromStd(core::oleDateText(compiled))
                             + QStringLiteral(", ") + fromStd(core::oleTimeText(compiled)),
                         this),
              "compiledLabel");
    // The label is hidden while the stored last-compiled date is zero.
    compiledLabel->setVisible(compiled != 0);
    layout->addWidget(compiledLabel);
    layout->addWidget(named(
        new QLabel(QStringLiteral("Path to file : ") + fromStd(core::propertiesPathText(current)), this), "pathLabel"));
    // What players compare before a match: the same fingerprint means the game reads the same rules.
    const std::string fingerprint = core::settingsFingerprint(b, compileOptions);
    auto* fingerprintLabel =
        named(new QLabel(QStringLiteral("Rules Fingerprint : ") + fromStd(fingerprint), this), "fingerprintLabel");
    fingerprintLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fingerprintLabel->setToolTip(QStringLiteral("A hash of what the game reads from the rules these settings compile "
                                                "into; players with the same fingerprint play the same rules"));
    // Hidden when settingsFingerprint returns an empty string.
    fingerprintLabel->setVisible(!fingerprint.empty());
    layout->addWidget(fingerprintLabel);

    m_description->setObjectName(QStringLiteral("descriptionEdit"));
    m_description->setMaxLength(255);
    m_description->setText(fromCodePage(b.getString(header::Description)));
    m_author->setObjectName(QStringLiteral("authorEdit"));
    m_author->setText(fromCodePage(b.getString(header::Author)));
    // Read only rather than disabled: the author cannot be changed here, but a long one can be
    // scrolled through and copied.
    m_author->setReadOnly(true);
    // Put the cursor at the start so a long author shows its beginning rather than its end.
    m_author->setCursorPosition(0);
    // The description holds up to 255 characters: the field shows a good part of them, and the
    // author field as much of the author as a reasonable window allows.
    const QFontMetrics metrics(m_description->font());
    const int wide = metrics.averageCharWidth() * 60;
    m_description->setMinimumWidth(wide);
    // With an average character width of 7 px, wide is 420: an author 300 px wide asks for 328 and
    // gets 420, one 1000 px wide asks for 1028 and is held to 840.
    m_author->setMinimumWidth(
        std::clamp(metrics.horizontalAdvance(m_author->text()) + 4 * metrics.averageCharWidth(), wide, 2 * wide));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    auto* descriptionCaption = new QLabel(QStringLiteral("Settings &Description"), this);
    descriptionCaption->setObjectName(QStringLiteral("descriptionCaption"));
    descriptionCaption->setBuddy(m_description);
    form->addRow(descriptionCaption, m_description);
    auto* authorCaption = new QLabel(QStringLiteral("Settings &Author"), this);
    authorCaption->setObjectName(QStringLiteral("authorCaption"));
    authorCaption->setBuddy(m_author);
    form->addRow(authorCaption, m_author);
    form->addRow(new QLabel(QStringLiteral("Settings Template"), this),
                 named(new QLabel(fromCodePage(b.getString(templ::TemplateName)), this), "templateLabel"));
    // The combo starts on the document's current target; only accept writes a choice back.
    selectTarget(m_target, b.target());
    auto* targetCaption = new QLabel(QStringLiteral("Compile &For"), this);
    targetCaption->setBuddy(m_target);
    form->addRow(targetCaption, m_target);
    layout->addLayout(form);

    auto* options = new QGroupBox(QStringLiteral("Settings Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    m_requiresCs->setObjectName(QStringLiteral("requiresCsCheck"));
    m_requiresAm->setObjectName(QStringLiteral("requiresAmCheck"));
    // Each box reflects one bit of the header's add-on flags, tested with its own mask.
    const auto flags = b.getInt(header::AddOnFlags);
    m_requiresCs->setChecked((flags & core::kRequiresCounterstrike) != 0);
    m_requiresAm->setChecked((flags & core::kRequiresAftermath) != 0);
    optionsLayout->addWidget(m_requiresCs);
    optionsLayout->addWidget(m_requiresAm);
    layout->addWidget(options);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    // OK goes to this class's accept so the edits are written; Cancel goes straight to
    // QDialog::reject, which writes nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &TProperties_Frm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TProperties_Frm::accept()
{
    // Description, author and both flags go through one apply call, so they form a single
    // FileProperties change; the texts are converted back to the code page they were read from.
    m_document.apply(
        core::ChangeKind::FileProperties, QStringLiteral("File Properties"), [this](core::SettingsBlock& b) {
            core::applyFileProperties(b,
                                      toCodePage(m_description->text()),
                                      toCodePage(m_author->text()),
                                      m_requiresCs->isChecked(),
                                      m_requiresAm->isChecked());
        });
    // The target goes through setTarget in a second step, apart from the properties change.
    m_document.setTarget(chosenTarget(m_target));
    // The dialog closes only after both writes.
    QDialog::accept();
}

}  // namespace qrvn::ui
