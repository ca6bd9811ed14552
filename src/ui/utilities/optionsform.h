#pragma once
// "Options": the program-wide preferences on four pages. The window works on a copy of the
// preferences; OK and "&Apply" copy it back, apply it to the main window and write it to the
// store, Cancel leaves everything as it was. The game folder chosen with "&Set" and the clearing
// of the Counterstrike warning also wait for OK or "&Apply". "Register" on the file associations
// page acts at once: it is a command, not a preference.

#include "prefs/preferences.h"
#include "shell/services.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qrvn::ui {

class DesktopIntegration;
class TMain;

class TOptsForm final : public QDialog
{
    Q_OBJECT

public:
    TOptsForm(TMain& main, const Services& services, DesktopIntegration& desktop, QWidget* parent = nullptr);

    /// What "&Set" asks for: a game folder and whether the Windows executable runs it, or nothing
    /// when the user cancelled. The game folder locator by default.
    using FolderChooser = std::function<std::optional<std::pair<QString, bool>>(const QString& current)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    /// Copies the controls into the preferences, applies them and writes them ("&Apply").
    void apply();
    /// Brings the tab of that caption forward; nothing for an empty or unknown caption.
    void showPage(const QString& caption);

private:
    QWidget* buildInterfacePage();
    QWidget* buildVersionPage();
    QWidget* buildFilePage();
    QWidget* buildAssociationsPage();
    QWidget* buildMailPage();
    QWidget* buildLinksPage();
    void loadControls();
    void refreshEnabled();
    void refreshDetection();
    void setGameFolder();
    void browseTexture();
    bool loadTexture(const QString& path);
    void registerTypes();
    QString gameFolder() const;

    TMain& m_main;
    Services m_services;
    DesktopIntegration& m_desktop;
    FolderChooser m_chooseFolder;
    std::optional<std::pair<QString, bool>> m_pendingFolder;
    QString m_texturePath;
    bool m_csDetected = false;
    bool m_amDetected = false;

    QTabWidget* m_tabs;
    // User Interface
    QCheckBox* m_showTT;
    QDoubleSpinBox* m_ttTime;
    QCheckBox* m_smartTimer;
    QCheckBox* m_flat;
    QPushButton* m_flatPreview;
    QCheckBox* m_autoCommit;
    QCheckBox* m_sortMenus;
    QCheckBox* m_welcome;
    QCheckBox* m_captions;
    QCheckBox* m_coolbarText;
    QRadioButton* m_alignLeft;
    QRadioButton* m_alignCentre;
    QRadioButton* m_alignRight;
    QCheckBox* m_useTex;
    QWidget* m_texturePanel;
    QLabel* m_texturePreview;
    // Red Alert Version
    QRadioButton* m_dosExe;
    QRadioButton* m_winExe;
    QLabel* m_folder;
    // File Settings
    QCheckBox* m_csEnhance;
    QLabel* m_csFound;
    QCheckBox* m_amEnhance;
    QLabel* m_amFound;
    QCheckBox* m_smartCompile;
    QCheckBox* m_autoSave;
    QSpinBox* m_autoSaveTime;
    QCheckBox* m_saveB4Run;
    QComboBox* m_target;  ///< the game edition of the open settings, not a preference
    // File Associations
    QList<QCheckBox*> m_types;

    QLineEdit* m_mailServer;
    QSpinBox* m_mailPort;
    QRadioButton* m_mailStartTls;
    QRadioButton* m_mailTls;
    QLineEdit* m_mailRecipient;
    QLineEdit* m_mailSender;
    QLineEdit* m_mailUser;
    QLineEdit* m_mailCaBundle;
    QSpinBox* m_mailTimeout;
    /// The web site links' addresses: preference key and its field.
    std::vector<std::pair<QString, QLineEdit*>> m_links;
};

inline constexpr char kTextureError[] = "An error occurred when trying to load the texture bitmap (%1).";
inline constexpr char kTypesRegistered[] = "File Types Registered Successfully";

}  // namespace qrvn::ui
