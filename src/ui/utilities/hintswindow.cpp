/*
 * Shows hint texts in a read-only tool window, fetched from a HintsLibrary held by reference.
 * showHint asks the library for a topic's id, reads that text and possibly a second one, and
 * converts each for display. Show, hide and close are reported through signals. placeBeside moves
 * the window to the right edge of the main window's screen, above or below the main window.
 */
#include "utilities/hintswindow.h"

#include "platform/textconv.h"
#include "utilities/hintslibrary.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

QString hintText(const QByteArray& bytes)
{
    // The bytes go through fromCodePage, and then Windows line ends become single newlines for the
    // plain-text editor.
    QString text = fromCodePage(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

TF_Hints::TF_Hints(const HintsLibrary& library, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_library(library)
{
    setObjectName(QStringLiteral("TF_Hints"));
    setWindowTitle(QStringLiteral("Hints Window"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("RE_Hints"));
    m_text->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(260, 320);
    // Without a loaded library, the window shows the missing-hints text instead of staying empty.
    if (!m_library.isLoaded())
        m_text->setPlainText(QString::fromLatin1(kHintsMissing));
}

std::uint32_t TF_Hints::topicBase(std::uint32_t topic) const
{
    return m_library.id(topic);
}

void TF_Hints::showHint(std::uint32_t topic, std::uint32_t count)
{
    if (!m_library.isLoaded())
        return;
    const std::uint32_t first = m_library.id(topic);
    // A second text is read only when the low 16 bits of count are non-zero and the topic has an
    // id. For example, id 100 with count 3 reads texts 100 and 103; count 0x10000 reads only 100.
    const std::uint32_t second = (count & 0xFFFFu) && first ? first + count : 0;
    QString text;
    for (const std::uint32_t number : {first, second}) {
        if (number == 0)
            continue;
        const auto bytes = m_library.text(number);
        if (!bytes)
            continue;
        // A blank line separates the two texts when both exist.
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += hintText(*bytes);
    }
    // Set even when empty, so an earlier hint never stays on screen.
    m_text->setPlainText(text);
}

QString TF_Hints::text() const
{
    return m_text->toPlainText();
}

void TF_Hints::placeBeside(const QWidget& mainWindow)
{
    const QScreen* screen = mainWindow.screen();
    // Without a screen, the window keeps its position.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect main = mainWindow.frameGeometry();
    // The window's right edge sits 5 pixels inside the right edge of the screen's available area.
    const int left = area.right() - 5 - frameGeometry().width();
    // If the main window starts below the screen's middle, the hints go to the area's top.
    // Otherwise they go 5 pixels under the main window. With an area of 0..1080 and a main top of
    // 600, top is 0.
    const int top = main.top() > area.center().y() ? area.top() : main.bottom() + 5;
    move(left, top);
}

void TF_Hints::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Emitted after the base handling, for both showing and hiding.
    emit visibilityChanged(true);
}

void TF_Hints::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}

void TF_Hints::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

void TF_Hints::changeEvent(QEvent* event)
{
    // Activation leaves the caret at the start with nothing selected.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_text->moveCursor(QTextCursor::Start);
    QWidget::changeEvent(event);
}

}  // namespace qrvn::ui
