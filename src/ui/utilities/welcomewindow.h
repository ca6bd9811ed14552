#pragma once
// The welcome window with the tip of the day, shown at start while the TOTD preference is on.
// The tips come from the hints library; NextTipNum remembers where the next start goes on.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qrvn::core {
class PreferencesStore;
}

namespace qrvn::ui {

class HintsLibrary;

inline constexpr char kNextTipKey[] = "NextTipNum";

struct WelcomeContext
{
    const HintsLibrary& library;
    core::PreferencesStore& store;
    bool showAtStart = true;  ///< the TOTD preference
    QString versionText;
    /// The tutorial files are looked for here ("QRVN_TUT.EXE", ".HLP", ".CHM").
    QString programFolder;
    std::function<void()> whatsNew;
    std::function<void(const QString& tutorialFile)> tutorial;
    /// Opens what tip `n` talks about; runs after the welcome window has closed.
    std::function<void(int tip)> showMe;
    /// Receives the check box when the window closes (the TOTD preference).
    std::function<void(bool showAtStart)> storeShowAtStart;
};

class TF_Welcome final : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Welcome(WelcomeContext context, QWidget* parent = nullptr);

    int tipCount() const { return m_count; }
    int currentTip() const { return m_current; }
    QString tipText() const;
    /// "Next &Tip": the next tip, back to the first after the last.
    void nextTip();
    /// "&Show Me": closes the window, then opens what the current tip talks about.
    void showMe();
    /// The first tutorial file found in the program's folder, or empty.
    QString tutorialFile() const;

    /// "An Error Occurred Loading Tip Number N, please e-mail ..." and the other notices.
    static QString loadErrorText(int tip);
    static QString initErrorText();
    static QString missingLibraryText();

protected:
    void done(int result) override;

private:
    void showTip(int n);
    void storeNext();

    WelcomeContext m_context;
    int m_count = 0;
    int m_current = 1;
    std::uint32_t m_base = 0;
    QLabel* m_tip = nullptr;
    QPushButton* m_showMe = nullptr;
    QPushButton* m_next = nullptr;
    QCheckBox* m_showAtStart = nullptr;
};

}  // namespace qrvn::ui
