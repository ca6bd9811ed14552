#pragma once
// About Quorvane 98: title, picture, legal notice and a scrolling credits line.

#include <QDialog>

class QLabel;

class QSvgRenderer;

namespace qrvn::ui {

/// A picture that moves by itself (an animated SVG), as large as it is drawn.
class AnimatedPicture final : public QWidget
{
    Q_OBJECT

public:
    AnimatedPicture(const QString& file, QWidget* parent = nullptr);
    bool isAnimated() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer;
};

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
