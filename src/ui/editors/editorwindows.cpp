/*
 * Creates and tracks the editor windows: the constructor makes one Slot per form that has
 * controls, adds it to the close-all sequence when its class has a close order, and wires window
 * numbers and View menu items to open or focus it. open() builds a GroupEditor for a non-array
 * group or a RecordEditor otherwise, wires pictures, weapon carriers and the Current Selection
 * window to it, then shows the requested record and focuses the window. Each Slot holds its window
 * through a QPointer, so once a window is destroyed the next open builds a new one. The picture
 * sources are made lazily, once, and shared by every editor and the Current Selection window.
 */
#include "editors/editorwindows.h"

#include "editors/cratedata.h"
#include "editors/currentselection.h"
#include "editors/formview.h"
#include "editors/gamepictures.h"
#include "editors/groupeditor.h"
#include "editors/recordeditor.h"
#include "model/catalogue.h"
#include "model/weaponcarriers.h"
#include "platform/textconv.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>

namespace qrvn::ui {

using namespace core::editors;

namespace {

// Gives each editor class its place in the close-all sequence; a class missing from the map yields
// nullopt, and the constructor then leaves its slot out of the sequence.
std::optional<CloseOrder> closeOrderOf(std::string_view className)
{
    // Built once, on the first call.
    static const std::map<std::string_view, CloseOrder> orders{
        {"Tinfantryform", CloseOrder::Infantry},
        {"Tvehiclesettings", CloseOrder::Vehicles},
        {"TStructureSettings", CloseOrder::Structures},
        {"TWeapStatsFrm", CloseOrder::Weapons},
        {"TProjStatsForm", CloseOrder::Projectiles},
        {"TWHeadsFrm", CloseOrder::Warheads},
        {"TAIForm", CloseOrder::AI},
        {"TCountrySets", CloseOrder::Countries},
        {"TCrateSettings", CloseOrder::Crates},
        {"TChronoSideFXForm", CloseOrder::Chronoshift},
        {"Tmultiplayer", CloseOrder::Multiplayer},
        {"TIQ_Frm", CloseOrder::IQ},
        {"TIncomeNProd_Frm", CloseOrder::Income},
        {"TSpecialWeapsFrm", CloseOrder::SpecialWeapons},
        {"TRepairNRefitFrm", CloseOrder::RepairRefit},
        {"TlandattFRM", CloseOrder::Lands},
        {"TAVSettingsFrm", CloseOrder::AudioVisual},
        {"TCMC_Form", CloseOrder::ComputerMovement},
        {"TDifficultyForm", CloseOrder::Difficulty},
        {"TRechargeForm", CloseOrder::Recharge},
        {"TCombatNDamageFrm", CloseOrder::CombatDamage},
        {"TF_AfterMath", CloseOrder::Aftermath},
    };
    const auto it = orders.find(className);
    return it == orders.end() ? std::nullopt : std::optional(it->second);
}

// The questions an editor asks before another window's property button shows a record in it.
QString propertyQuestion(std::string_view className)
{
    // Only three classes are tested by name; every other class, not just the warhead editor, gets
    // the warhead question.
    if (className == "TWeapStatsFrm")
        return QStringLiteral("Save changes to weapon currently being editted in Weapon Statistics window?");
    if (className == "TStructureSettings")
        return QStringLiteral("Save changes to structure currently being editted in the structures window?");
    if (className == "TProjStatsForm")
        return QStringLiteral("Save changes to projectile currently being editted in Weapon Statistics window?");
    return QStringLiteral("Save changes to warhead currently being editted in Warhead Characterists window?");
}

}  // namespace

// Stands in the close-all sequence for an editor whether or not its window exists.
class EditorWindows::Slot final : public SettingsWindow
{
public:
    explicit Slot(const EditorForm& f)
        : form(f)
    {}
    // Each call forwards to the window only while it exists; with no window the editor counts as
    // closed with nothing uncommitted, and both close calls do nothing.
    bool isOpen() const override { return window && window->isOpen(); }
    QString closeAllName() const override { return qs(form.closeAllName); }
    bool hasUncommitted() const override { return window && window->hasUncommitted(); }
    void commitAndClose() override
    {
        if (window)
            window->commitAndClose();
    }
    void discardAndClose() override
    {
        if (window)
            window->discardAndClose();
    }

    // Refers to the form passed in by the constructor, an element of editorForms().
    const EditorForm& form;
    // Reads null once the window is destroyed, which is how open() knows to build a new one.
    QPointer<EditorWindow> window;
};

EditorWindows::EditorWindows(TMain& main, const Services& services)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
{
    // Window number 50 toggles the Current Selection window rather than opening an editor.
    m_main.setWindowHandler(50, [this](QToolButton*) { toggleCurrentSelection(); });
    for (const EditorForm& form : editorForms()) {
        // A form without controls gets no slot, so open() and editor() return nullptr for its
        // class.
        if (form.controls.empty())
            continue;
        const QString name = qs(form.className);
        auto slot = std::make_unique<Slot>(form);
        // The sequence gets a raw pointer; m_slots owns the slot, and both are destroyed along
        // with this object.
        if (const auto order = closeOrderOf(form.className))
            m_main.settingsWindows().add(*order, slot.get());
        m_slots[name] = std::move(slot);
        // A form without a window number is reached only through menus or open() calls.
        if (form.windowNumber)
            m_main.setWindowHandler(*form.windowNumber, [this, name](QToolButton*) { open(name); });
        // The View menu item only focuses an editor that already exists; editor() returns nullptr
        // otherwise, and watchViewItem keeps the item hidden while there is no window.
        if (QAction* view = m_main.menuBar()->findChild<QAction*>(qs(form.viewItem)))
            connect(view, &QAction::triggered, this, [this, name] {
                if (EditorWindow* e = editor(name))
                    focus(e);
            });
    }
    // The Aftermath editor has no window number: its own Settings menu item opens it.
    m_main.setMenuCommand("MnuAftermathSettings", [this] { open(QStringLiteral("TF_AfterMath")); });
}

void EditorWindows::toggleCurrentSelection()
{
    QAction* item = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuViewCurrSel"));
    // True when the window was never made or is hidden, so a hidden window is shown again rather
    // than closed.
    const bool wanted = !(m_currentSelection && m_currentSelection->isVisible());
    if (!wanted) {
        m_currentSelection->close();
        return;
    }
    // Made once and parented to the main window; the QPointer goes null if it is destroyed, and
    // the next toggle makes a new one.
    if (!m_currentSelection) {
        m_currentSelection = new TF_CurrSel(pictureSource(), &m_main);
        // A close by the user clears m_selectionWanted, so activating a unit editor no longer
        // brings the window back.
        connect(m_currentSelection, &TF_CurrSel::closed, this, [this, item] {
            m_selectionWanted = false;
            if (item)
                item->setChecked(false);
        });
    }
    m_selectionWanted = true;
    const auto [kind, number] = currentObject();
    m_currentSelection->showObject(kind, number);
    m_currentSelection->show();
    // Shows whether the pictures came from the game's files, as the shared picture source reports
    // it.
    m_main.setStatusText(m_gamePictures->statusLine());
    if (item)
        item->setChecked(true);
}

std::pair<PictureSource::Kind, int> EditorWindows::currentObject() const
{
    using K = PictureSource::Kind;
    // The object the unit editor used last shows, while that editor is open; else any open one's.
    static const std::pair<K, const char*> editors[] = {
        {K::Infantry, "Tinfantryform"}, {K::Vehicle, "Tvehiclesettings"}, {K::Structure, "TStructureSettings"}};
    // First pass: the kind the last recordShown reported wins while its editor is open; second
    // pass falls back to infantry, then vehicles, then structures; with none open the result is
    // None, 0.
    for (const auto& [kind, className] : editors)
        if (kind == m_lastShown)
            if (const RecordEditor* e = recordEditor(QString::fromLatin1(className)); e && e->isOpen())
                return {kind, e->currentRecord()};
    for (const auto& [kind, className] : editors)
        if (const RecordEditor* e = recordEditor(QString::fromLatin1(className)); e && e->isOpen())
            return {kind, e->currentRecord()};
    return {K::None, 0};
}

const GamePictures* EditorWindows::pictureSource()
{
    // The bundle is made before GamePictures because GamePictures receives its pointer, or nullptr
    // when the bundle failed to load.
    if (!m_pictures)
        m_pictures = std::make_unique<BundlePictureSource>(m_services.programFolder);
    if (!m_gamePictures)
        m_gamePictures = std::make_unique<GamePictures>(
            m_main.preferences(), m_main.document().block(), m_pictures->isLoaded() ? m_pictures.get() : nullptr);
    return m_gamePictures.get();
}

void EditorWindows::showCarriers(RecordEditor& editor, int weapon)
{
    const core::SettingsBlock& block = m_main.document().block();
    const GamePictures& pictures = *pictureSource();
    std::vector<RecordEditor::Carrier> carriers;
    // Each carrier's name comes from its record's "Name" field, decoded from the code page, when
    // its group has one; otherwise from the catalogue entry's name.
    for (const core::WeaponCarrier& c : core::weaponCarriers(block, weapon)) {
        const core::Field* name = core::findField(core::group(c.group), "Name");
        carriers.push_back(
            {pictures.smallPixmap(pictureKindOf(c.group), c.record, kMenuPicture, editor.devicePixelRatioF()),
             qs(core::recordEntry(c.group, c.record).id),
             name ? fromCodePage(block.getString(*name, c.record)) : qs(core::recordEntry(c.group, c.record).name)});
    }
    editor.setCarriers(carriers);
}

void attachSuperweaponPictures(FormView& view, const GamePictures& pictures)
{
    using W = core::art::Superweapon;
    // The superweapon each control belongs to, its picture beside the control.
    const std::pair<const char*, W> beside[] = {{"SE_ChronoTech", W::Chronosphere},
                                                {"SE_GPSTech", W::Gps},
                                                {"SE_ParabombTech", W::ParaBomb},
                                                {"SE_ParaInfTech", W::Paratroopers},
                                                {"SE_SpyPlaneTech", W::SpyPlane},
                                                {"FSE_IronDuration", W::IronCurtain}};
    // A control missing from the view leaves target null and skips the inner loop; otherwise the
    // loop finds the control's index by comparing widgets, since addBeside takes an index.
    for (const auto& [control, weapon] : beside) {
        QWidget* target = view.controlNamed(QString::fromLatin1(control));
        for (std::size_t i = 0; target && i < view.form().controls.size(); ++i) {
            if (view.control(i) != target)
                continue;
            const QPixmap picture =
                pictures.smallSuperweaponPixmap(weapon, kSuperweaponPicture, view.devicePixelRatioF());
            if (picture.isNull())
                break;  // no art: the control's own caption names it, as before
            auto* label = new QLabel(&view);
            label->setObjectName(QStringLiteral("Img_") + QString::fromLatin1(control));
            label->setPixmap(picture);
            // The tooltip is the name of the superweapon entry matching this weapon; with several
            // matches the last one wins.
            for (const core::art::SuperweaponInfo& info : core::art::superweapons())
                if (info.weapon == weapon)
                    label->setToolTip(qs(info.name));
            view.addBeside(i, label);
        }
    }
}

// A child of the main window, gone with it: its slots leave the close-all sequence together.
EditorWindows::~EditorWindows() = default;

EditorWindow* EditorWindows::editor(const QString& className) const
{
    const auto it = m_slots.find(className);
    // nullptr for an unknown class or a window not yet made or already destroyed; a window that
    // exists is returned even while hidden.
    return it == m_slots.end() ? nullptr : it->second->window.data();
}

RecordEditor* EditorWindows::recordEditor(const QString& className) const
{
    return qobject_cast<RecordEditor*>(editor(className));
}

void EditorWindows::focus(QWidget* window)
{
    // A minimized window is restored first, since show() alone leaves it minimized; raise and
    // activate then bring it forward.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

EditorWindow* EditorWindows::open(const QString& className, int record)
{
    const auto it = m_slots.find(className);
    if (it == m_slots.end())
        return nullptr;
    Slot& slot = *it->second;
    if (!slot.window) {
        // A non-array group gets a GroupEditor and returns early, so `record` is ignored for group
        // editors.
        if (!core::group(slot.form.group).isArray()) {
            slot.window = new GroupEditor(
                slot.form, m_main.document(), m_services.prompter, m_services.help, m_main.preferences(), &m_main);
            // Only the Special Weapons editor gets the superweapon pictures, attached once when
            // its window is made.
            if (slot.form.className == "TSpecialWeapsFrm") {
                attachSuperweaponPictures(*slot.window->view(), *pictureSource());
                m_main.setStatusText(pictureSource()->statusLine());
            }
            watchViewItem(slot);
            focus(slot.window);
            return slot.window;
        }
        auto* e = new RecordEditor(slot.form,
                                   m_main.document(),
                                   m_services.prompter,
                                   m_services.help,
                                   m_main.preferences(),
                                   m_services.programFolder,
                                   &m_main);
        slot.window = e;
        watchViewItem(slot);
        // The crate editor takes its picture straight from the program's bundle, or nullptr when
        // the bundle did not load.
        if (slot.form.group == core::GroupId::Powerups) {
            if (!m_pictures)
                m_pictures = std::make_unique<BundlePictureSource>(m_services.programFolder);
            attachCratePicture(*e->view(), m_pictures->isLoaded() ? m_pictures.get() : nullptr);
        }
        // Property buttons inside an editor come back through open() with a record, so they get
        // the same question and focusing.
        connect(e, &RecordEditor::openEditor, this, [this](const QString& other, int n) { open(other, n); });
        using K = PictureSource::Kind;
        // Each record shown updates m_lastShown (used by currentObject), the visible Current
        // Selection window and the editor's own picture; groups without a picture kind are
        // ignored.
        connect(e, &RecordEditor::recordShown, this, [this, e](core::GroupId g, int n) {
            const K kind = pictureKindOf(g);
            if (kind == K::None)
                return;
            m_lastShown = kind;
            if (m_currentSelection && m_currentSelection->isVisible())
                m_currentSelection->showObject(kind, n);
            e->setPicture(pictureSource()->pixmap(kind, n));
        });
        // The first picture is set here because no recordShown has arrived yet for the record the
        // editor starts on.
        if (const K kind = pictureKindOf(slot.form.group); kind != K::None) {
            e->setPicture(pictureSource()->pixmap(kind, e->currentRecord()));
            e->setMenuPictures([this, e, kind](int n) {
                return pictureSource()->smallPixmap(kind, n, kMenuPicture, e->devicePixelRatioF());
            });
            // A unit editor made active brings back the Current Selection window the user left
            // open (hidden or behind other windows), showing that editor's object.
            connect(e, &EditorWindow::activated, this, [this, e, kind] {
                if (!m_currentSelection || !m_selectionWanted)
                    return;
                if (!m_currentSelection->isVisible()) {
                    m_currentSelection->showObject(kind, e->currentRecord());
                    m_currentSelection->show();
                }
                m_currentSelection->raise();
            });
        }
        if (pictureKindOf(slot.form.group) != K::None || slot.form.group == core::GroupId::Weapons)
            m_main.setStatusText(pictureSource()->statusLine());
        // The carriers row follows each record shown and any change to the document, since another
        // editor can change which objects carry the weapon.
        if (slot.form.group == core::GroupId::Weapons) {
            connect(e, &RecordEditor::recordShown, this, [this, e](core::GroupId, int n) { showCarriers(*e, n); });
            connect(
                &m_main.document(), &SettingsDocument::changed, e, [this, e] { showCarriers(*e, e->currentRecord()); });
            showCarriers(*e, e->currentRecord());
        }
    } else if (auto* e = qobject_cast<RecordEditor*>(slot.window.data());
               e && record > 0 && record != e->currentRecord()) {
        if (!e->settleForPropertyButton(propertyQuestion(slot.form.className)))
            return e;
    }
    // Example: open("TWeapStatsFrm", 5) with the editor on record 3 asks the weapon question, then
    // EZIndexClick(5), then focuses the window.
    if (auto* e = qobject_cast<RecordEditor*>(slot.window.data()); e && record > 0)
        e->EZIndexClick(record);
    focus(slot.window);
    return slot.window;
}

EditorWindow* EditorWindows::openAt(const QString& className, int record, int control)
{
    // Opened without a record so the property question is skipped; EZIndexClick below asks the
    // Select menu's own question instead.
    EditorWindow* w = open(className);
    if (!w)
        return nullptr;
    // The editor asks about the shown record's edits as its own Select menu does; the field is
    // focused only once the record is shown.
    if (auto* e = qobject_cast<RecordEditor*>(w); e && record > 0 && record != e->currentRecord())
        if (!e->EZIndexClick(record))
            return w;
    // A control index outside the form leaves the window on whichever page it already shows.
    if (control < 0 || std::size_t(control) >= w->form().controls.size())
        return w;
    FormView* view = w->view();
    const std::size_t index = std::size_t(control);
    QWidget* widget = view->control(index);
    if (!widget)
        return w;
    // The page is switched first because currentWidget() is the PageScroll that must scroll the
    // control into view.
    view->setCurrentIndex(w->form().controls[index].page);
    if (auto* scroll = qobject_cast<QScrollArea*>(view->currentWidget()))
        scroll->ensureWidgetVisible(widget);
    // A control shown but not editable (a single country's owner box) cannot take the focus; its
    // page is shown all the same.
    if (widget->isEnabled())
        widget->setFocus(Qt::OtherFocusReason);
    return w;
}

// The editor's View menu item is there while its window is shown.
void EditorWindows::watchViewItem(Slot& slot)
{
    // The action is looked up once here; a missing item leaves view null and both handlers do
    // nothing.
    QAction* view = m_main.menuBar()->findChild<QAction*>(qs(slot.form.viewItem));
    connect(slot.window, &EditorWindow::shown, this, [view](bool visible) {
        if (view)
            view->setVisible(visible);
    });
    // A destroyed window never emits shown(false), so its item is hidden here.
    connect(slot.window, &QObject::destroyed, this, [view] {
        if (view)
            view->setVisible(false);
    });
}

}  // namespace qrvn::ui
