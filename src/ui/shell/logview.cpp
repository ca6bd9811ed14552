#include "shell/logview.h"

#include "platform/printing.h"
#include "platform/prompter.h"
#include "shell/savetext.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

QFont findFixedFont()
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (QFontInfo(font).fixedPitch())
        return font;
    // Where Courier New resolves to no fixed-pitch face, the system's fixed font, or else any
    // installed fixed-pitch family, keeps the columns lined up.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(10);
    if (QFontInfo(fixed).fixedPitch())
        return fixed;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (!QFontDatabase::isFixedPitch(family))
            continue;
        QFont candidate(family, 10);
        if (QFontInfo(candidate).fixedPitch())
            return candidate;
    }
    return font;
}

}  // namespace

QFont fixedTextFont()
{
    // Looked up once: the search through the installed families is not for every window.
    static const QFont font = findFixedFont();
    return font;
}

TF_Logview::TF_Logview(std::vector<std::string> log,
                       Prompter& prompter,
                       FilePicker& picker,
                       PrintSetup& printSetup,
                       QWidget* parent,
                       std::vector<std::filesystem::path> inputs)
    : QDialog(parent)
    , m_log(std::move(log))
    , m_prompter(prompter)
    , m_picker(picker)
    , m_printSetup(printSetup)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("TF_Logview"));
    setWindowTitle(QStringLiteral("Import Log Viewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("RE_Log"));
    m_text->setFont(fixedTextFont());
    m_text->setFrameShape(QFrame::NoFrame);
    // Long lines wrap at the window's edge (a word that does not fit breaks anywhere); saving and
    // printing keep the lines as written.
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setReadOnly(true);  // what is saved and printed is the log as the import wrote it
    m_text->setPlainText(linesForDisplay(m_log));
    layout->addWidget(m_text, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("B_OK"));
    ok->setDefault(true);
    auto* save = new QPushButton(QStringLiteral("Save Log to File"), this);
    save->setObjectName(QStringLiteral("B_Save"));
    save->setToolTip(QStringLiteral("Save the report to a file"));
    auto* print = new QPushButton(QStringLiteral("Print Log"), this);
    print->setObjectName(QStringLiteral("B_Print"));
    buttons->addStretch();
    // Only OK is ever the default: after Save or Print, Enter closes the viewer rather than
    // running the same command again.
    for (QPushButton* b : {ok, save, print}) {
        b->setAutoDefault(b == ok);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(save, &QPushButton::clicked, this, [this] { saveLog(); });
    connect(print, &QPushButton::clicked, this, [this] { printLog(); });
    resize(640, 420);
}

QString TF_Logview::text() const
{
    return m_text->toPlainText();
}

QString TF_Logview::saveLog()
{
    return saveLinesAsText(this, m_prompter, m_picker, QStringLiteral("Save Log to File"), m_log, m_inputs);
}

bool TF_Logview::printLog()
{
    QTextDocument document;
    document.setDefaultFont(m_text->font());
    document.setPlainText(m_text->toPlainText());
    return printDocument(this, m_printSetup, document, {QString::fromLatin1(kLogDocumentName)});
}

}  // namespace qrvn::ui
