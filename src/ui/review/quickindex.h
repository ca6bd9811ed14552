#pragma once
// The Quick Index: the game's objects as picture buttons, one tab per family; a button opens its
// object's editor on that object. Typing filters the buttons by name; the arrow keys move between
// them. Pictures come from the editors' picture source; without one a button shows the object's
// name and identifier.

#include "review/quickindexfamilies.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QWidget>

#include <map>
#include <vector>

class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabBar;

namespace qrvn::ui {

class PictureSource;
class Prompter;

/// One picture button: the picture above a word-wrapped bold caption.
class TQIButton final : public QAbstractButton
{
    Q_OBJECT

public:
    TQIButton(const core::QuickButton& object, const QPixmap& picture, QWidget* parent);
    const core::QuickButton& object() const { return m_object; }
    bool hasPicture() const { return !m_picture.isNull(); }
    QSize sizeHint() const override { return {120, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    core::QuickButton m_object;
    QPixmap m_picture;
};

/// The buttons of one family, laid out in rows of (width / 125) buttons.
class TQuickIndexBox final : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kMaxButtons = 200;
    explicit TQuickIndexBox(QWidget* parent = nullptr);
    /// Nothing when all slots are used.
    TQIButton* addButton(const core::QuickButton& object, const QPixmap& picture);
    const std::vector<TQIButton*>& buttons() const { return m_buttons; }
    /// The buttons the filter leaves, in order.
    std::vector<TQIButton*> visibleButtons() const;
    void setFilter(const QString& text);
    int buttonsPerRow() const { return m_perRow; }
    void layoutButtons();

signals:
    void clicked(const qrvn::core::QuickButton& object);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<TQIButton*> m_buttons;
    QWidget* m_panel;
    int m_perRow = 5;
};

class TF_QI final : public QWidget
{
    Q_OBJECT

public:
    TF_QI(const PictureSource* pictures,
          Prompter& prompter,
          core::PreferencesStore& store,
          core::InstalledPacks installed,
          QWidget* parent = nullptr);
    ~TF_QI() override;

    /// Shows or removes a family's tab (the popup menu's items); the last tab stays.
    void toggleFamily(core::QuickFamily family);
    const core::QuickIndexState& state() const { return m_state; }
    /// The families shown as tabs, in tab order.
    std::vector<core::QuickFamily> tabs() const;
    void selectTab(core::QuickFamily family);
    TQuickIndexBox* box(core::QuickFamily family) const;
    TQuickIndexBox* currentBox() const;
    QLineEdit* filterEdit() const { return m_filter; }
    QMenu* popupMenu() const { return m_popup; }
    /// Left edge 5 from the screen's, above or below the main window.
    void placeBeside(const QWidget* mainWindow);

signals:
    void openObject(qrvn::core::GroupId group, int record);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addFamily(core::QuickFamily family);
    void rebuildTabs();
    void applyFilter();
    void updateTabCaptions();
    void buildPopup();

    const PictureSource* m_pictures;
    Prompter& m_prompter;
    core::PreferencesStore& m_store;
    core::QuickIndexState m_state;
    std::map<core::QuickFamily, TQuickIndexBox*> m_boxes;
    QLineEdit* m_filter = nullptr;
    QStackedWidget* m_stack = nullptr;
    QTabBar* m_tabs = nullptr;
    QMenu* m_popup = nullptr;
    std::vector<core::QuickFamily> m_tabOrder;
};

}  // namespace qrvn::ui
