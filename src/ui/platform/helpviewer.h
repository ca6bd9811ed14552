#pragma once
// The help viewer: a plain window over the help pages shipped inside the program.

#include "platform/helpprovider.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace qrvn::ui {

class HelpViewer final : public HelpProvider
{
public:
    void showContext(int context) override;
    void showContents() override;
    void showIndex() override;
    void closeHelp() override;

    /// The resource page of a context; the contents page when the context has none.
    static QString pageFor(int context);

private:
    void showPage(const QString& page);
    QPointer<QWidget> m_window;
    QTextBrowser* m_browser = nullptr;
};

}  // namespace qrvn::ui
