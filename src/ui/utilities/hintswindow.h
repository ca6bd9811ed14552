#pragma once
// The hints window: a small tool window showing the hint text of whichever window is active,
// read from the hints library. Closing only hides it; it lives as long as the main window.

#include <QWidget>

#include <cstdint>

class QPlainTextEdit;

namespace qrvn::ui {

class HintsLibrary;

inline constexpr char kHintsMissing[] =
    "The Hints.DLL file could not be found. You can download this from any of the Quorvane web sites. See The "
    "\"On Line\" menu in the main window for links to them.";

class TF_Hints final : public QWidget
{
    Q_OBJECT

public:
    /// `library` may be unloaded: the window then shows the notice about the missing file.
    explicit TF_Hints(const HintsLibrary& library, QWidget* parent = nullptr);

    /// Shows the texts of `topic`: its base text, then (when the count's low 16 bits are not 0)
    /// the text `count` above the base, an empty line between them. Nothing without a library.
    void showHint(std::uint32_t topic, std::uint32_t count);
    /// The base text number of a topic; 0 without a library.
    std::uint32_t topicBase(std::uint32_t topic) const;
    const HintsLibrary& library() const { return m_library; }
    QString text() const;
    /// Places the window 5 pixels from the screen's right edge: at the top when `mainWindow`'s top
    /// is below the middle of the screen, else 5 pixels below `mainWindow`.
    void placeBeside(const QWidget& mainWindow);

signals:
    void visibilityChanged(bool visible);
    /// The user closed the window (it is only hidden).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const HintsLibrary& m_library;
    QPlainTextEdit* m_text = nullptr;
};

}  // namespace qrvn::ui
