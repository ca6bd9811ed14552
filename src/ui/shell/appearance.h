#pragma once
// The display preferences as every window of the program shows them: tool tips (shown or not,
// for how long), flat or raised speed buttons, toolbar captions, the window texture and the
// embossed text behind toolbars and editor banners, and the hints in the main window's status
// line. One Appearance object, held by the main window, applies them: to each window as it is
// built (through the marks below) and to every open window at once when the preferences change.

#include "prefs/preferences.h"

#include <QObject>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QPainter;
class QToolButton;

namespace qrvn::ui {

struct AppearanceStyle
{
    bool showToolTips = true;
    int toolTipTime = 2500;  ///< milliseconds, while the smart timer is off
    bool smartTimer = false;
    bool flatButtons = true;
    bool captions = true;
    bool backgroundText = true;
    core::TextAlign align = core::TextAlign::Centre;
    QPixmap texture;  ///< tiled behind toolbars and banners; null = the button face colour

    /// The style of these preferences; the texture is read from TexPath while UseTex is on (an
    /// unreadable picture gives none).
    static AppearanceStyle from(const core::Preferences& prefs);
    /// How long a tool tip of that hint stays: 60 milliseconds a character with the smart timer,
    /// else the set time.
    int toolTipDuration(const QString& hint) const;
};

class Appearance final : public QObject
{
    Q_OBJECT

public:
    /// Watches every window of the program for tool tips and hints; `showHint` puts a hint in the
    /// status line (an empty text clears it). The last Appearance made is the current one.
    explicit Appearance(std::function<void(const QString&)> showHint, QObject* parent = nullptr);
    ~Appearance() override;

    /// The style every window follows (the defaults while no Appearance exists).
    static const AppearanceStyle& current();
    /// Takes the style and applies it to every open window at once.
    void setStyle(AppearanceStyle style);
    /// Applies the current style to `window` and everything in it.
    static void restyle(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_showHint;
};

/// A speed button: flat or raised as the preference says, from now on.
void markSpeedButton(QAbstractButton* button);
/// A toolbar button of an editor: its caption shown under its picture, or the picture alone.
void markToolbarButton(QToolButton* button);

/// A toolbar beside the main one: the texture is tiled behind its buttons as well.
void markTexturedToolbar(QWidget* bar);

/// The background behind a toolbar or banner: the tiled texture, else the button face colour.
void paintBannerBackground(QPainter& p, const QRect& area, const AppearanceStyle& style, const QPalette& palette);
/// The embossed text behind a toolbar or banner, in bold italic Arial as large as `area` holds,
/// placed left, centred or right; nothing when the text would be too small to read.
void paintBannerText(
    QPainter& p, const QRect& area, const QString& text, core::TextAlign align, const QPalette& palette);

/// The banner of an editor: the current object's name behind the toolbar, over the texture.
class Banner final : public QWidget
{
    Q_OBJECT

public:
    explicit Banner(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

}  // namespace qrvn::ui
