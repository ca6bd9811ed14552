#include "platform/helpviewer.h"

#include <QApplication>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace qrvn::ui {

QString HelpViewer::pageFor(int context)
{
    const QString page = QStringLiteral(":/help/context%1.html").arg(context);
    return QFile::exists(page) ? page : QStringLiteral(":/help/contents.html");
}

void HelpViewer::showContext(int context)
{
    showPage(pageFor(context));
}

void HelpViewer::showContents()
{
    showPage(QStringLiteral(":/help/contents.html"));
}

void HelpViewer::showIndex()
{
    showPage(QStringLiteral(":/help/index.html"));
}

void HelpViewer::closeHelp()
{
    if (m_window)
        m_window->close();
}

void HelpViewer::showPage(const QString& page)
{
    if (!m_window) {
        m_window = new QWidget(nullptr, Qt::Window);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setObjectName(QStringLiteral("helpViewer"));
        m_window->setWindowTitle(QStringLiteral("Quorvane 98 Help"));
        m_browser = new QTextBrowser(m_window);
        m_browser->setObjectName(QStringLiteral("helpBrowser"));
        m_browser->setSearchPaths({QStringLiteral(":/help")});
        auto* layout = new QVBoxLayout(m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_browser);
        m_window->resize(560, 480);
    }
    m_browser->setSource(QUrl(QStringLiteral("qrc") + page));
    // Help asked for from a modal dialog (About, a message box's Help) must be usable while that
    // dialog stays open: the viewer becomes the dialog's companion window, which the dialog's
    // modality does not block. It stays open when the dialog closes.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->window() != m_window) {
        m_window->winId();
        if (QWindow* handle = m_window->windowHandle())
            handle->setTransientParent(modal->window()->windowHandle());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

}  // namespace qrvn::ui
