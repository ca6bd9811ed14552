#pragma once
// About Quorvane 98: title, picture, legal notice and a scrolling credits line.

#include <QDialog>

class QLabel;

namespace qrvn::ui {

class HelpProvider;

class TAboutForm final : public QDialog
{
    Q_OBJECT

public:
    TAboutForm(const QString& version, const QString& programFolder, HelpProvider& help, QWidget* parent = nullptr);

private:
    void scrollCredits();
    QWidget* m_creditsArea;
    QLabel* m_credits;
};

}  // namespace qrvn::ui
