/*
 * A window that edits the records of one settings group, one record at a time. It copies the
 * document's settings block into a working copy, shows one record in a FormView, and stores the
 * shown values back into the copy with SaveRec. commit() then writes the copy into the document as
 * one change. Select, Back, Next and Select-menu items all go through EZIndexClick, which asks
 * about unsaved edits before display() shows another record. Changes that other windows make
 * arrive through settingsChanged and are merged into the shown values, so this window's other
 * edits are kept. Every edit reruns the compile checks for the shown record.
 */
#include "editors/recordeditor.h"

#include "editors/cratedata.h"
#include "editors/formview.h"
#include "editors/gamepictures.h"
#include "model/catalogue.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "rules/compiledriver.h"
#include "rules/importrun.h"
#include "shell/appearance.h"
#include "shell/icons.h"
#include "shell/settingsdocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qrvn::ui {

using namespace core::editors;

namespace {

// The add-on marker of the Select menu: a green A for The Aftermath, a red C for Counterstrike.
QIcon addOnMarker(core::AddOn addOn)
{
    // No add-on gives a null icon, so base-game items show no marker.
    if (addOn == core::AddOn::None)
        return {};
    // A transparent 16×16 square with one bold letter centred in it. Every add-on other than The
    // Aftermath gets the red C.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(addOn == core::AddOn::Aftermath ? QColor(0, 140, 0) : QColor(200, 0, 0));
    p.drawText(
        pixmap.rect(), Qt::AlignCenter, addOn == core::AddOn::Aftermath ? QStringLiteral("A") : QStringLiteral("C"));
    return QIcon(pixmap);
}

// The Select menu of objects with pictures: room for a small picture on every item.
class PictureMenuStyle final : public QProxyStyle
{
public:
    // Only the small-icon size is changed, to 24 pixels, so menu pictures are drawn at that
    // height. Every other metric comes from the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_SmallIconSize ? kMenuPictureHeight : QProxyStyle::pixelMetric(metric, option, widget);
    }
    static constexpr int kMenuPictureHeight = 24;
};

// A Select menu item's picture, with the add-on marker in its corner.
QIcon pictureIcon(const QPixmap& picture, core::AddOn addOn)
{
    // Unmarked pictures are used unchanged. Marked ones are painted on a copy, so the caller's
    // pixmap is not altered.
    if (addOn == core::AddOn::None)
        return QIcon(picture);
    QPixmap marked = picture;
    QPainter p(&marked);
    // The size is taken in logical pixels, so the 11×11 corner lands bottom-right at any screen
    // scale. For example, a 48×48 pixmap at ratio 2 gives 24×24 and a corner at (13,13).
    const QSizeF size = QSizeF(marked.size()) / marked.devicePixelRatio();
    const QRectF corner(size.width() - 11, size.height() - 11, 11, 11);
    // A mostly opaque white patch under the letter keeps it readable on any picture.
    p.fillRect(corner, QColor(255, 255, 255, 210));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(addOn == core::AddOn::Aftermath ? QColor(0, 140, 0) : QColor(200, 0, 0));
    p.drawText(corner, Qt::AlignCenter, addOn == core::AddOn::Aftermath ? QStringLiteral("A") : QStringLiteral("C"));
    return QIcon(marked);
}

// Which editor a property button beside a list opens.
QString editorFor(core::Ref list)
{
    // Structures, projectiles and warheads have their own editors. Every other list, weapons
    // included, opens the weapons editor.
    switch (list) {
    case core::Ref::Structure:
        return QStringLiteral("TStructureSettings");
    case core::Ref::Projectile:
        return QStringLiteral("TProjStatsForm");
    case core::Ref::Warhead:
        return QStringLiteral("TWHeadsFrm");
    default:
        return QStringLiteral("TWeapStatsFrm");
    }
}

// The small tables (lands, countries, difficulty levels, crate power-ups) step with Back and Next.
bool stepsWithButtons(const EditorForm& form)
{
    using G = core::GroupId;
    // Only these four groups get Back and Next buttons. The other groups are stepped through with
    // the Select menu alone.
    return form.group == G::Lands || form.group == G::Countries || form.group == G::Difficulty
           || form.group == G::Powerups;
}

}  // namespace

// The working copy is filled from the document's block before any control exists. The event
// filters go on only after every child is built. The document's changed signal is connected last,
// after the first display.
RecordEditor::RecordEditor(const EditorForm& form,
                           SettingsDocument& document,
                           Prompter& prompter,
                           HelpProvider& help,
                           const core::Preferences& prefs,
                           const QString& programFolder,
                           QWidget* parent)
    : EditorWindow(parent, Qt::Window)
    , m_programFolder(programFolder)
    , m_document(document)
    , m_prompter(prompter)
    , m_help(help)
    , m_prefs(prefs)
    , m_copy(form, document.block())
{
    setObjectName(qs(form.className));
    // The window deletes itself when closed, so nothing else may keep a pointer to it past that
    // point.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout;
    m_select = new QToolButton(this);
    m_select->setObjectName(QStringLiteral("SearchButton"));
    m_select->setText(QStringLiteral("&Select"));
    m_selectMenu = new QMenu(this);
    m_selectMenu->setObjectName(QStringLiteral("PMnuSelect"));
    m_select->setMenu(m_selectMenu);
    // InstantPopup opens the menu on a plain click; the button has no action of its own.
    m_select->setPopupMode(QToolButton::InstantPopup);
    auto* reset = new QToolButton(this);
    reset->setObjectName(QStringLiteral("ResetButton"));
    reset->setText(QStringLiteral("&Reset"));
    reset->setPopupMode(QToolButton::InstantPopup);
    auto* resetMenu = new QMenu(reset);
    // Reset this acts on the shown record without asking. Reset all asks first, in resetAll.
    QAction* resetThisAction = resetMenu->addAction(qs(form.texts.resetThis), this, &RecordEditor::resetThis);
    resetThisAction->setObjectName(QStringLiteral("MnuResetThis"));
    resetThisAction->setToolTip(qs(form.texts.resetThisHint));
    QAction* resetAllAction = resetMenu->addAction(qs(form.texts.resetAll), this, &RecordEditor::resetAll);
    resetAllAction->setObjectName(QStringLiteral("MnuResetAll"));
    resetAllAction->setToolTip(qs(form.texts.resetAllHint));
    resetMenu->setToolTipsVisible(true);
    reset->setMenu(resetMenu);
    m_banner = new Banner(this);
    // The toolbar's buttons: pictured, captioned and flat as the preferences say.
    m_select->setIcon(themeIcon("view-list-text", QStyle::SP_FileDialogListView));
    reset->setIcon(themeIcon("edit-undo", QStyle::SP_BrowserReload));
    for (QToolButton* b : {m_select, reset}) {
        markSpeedButton(b);
        markToolbarButton(b);
    }
    bar->addWidget(m_select);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Img_Object"));
    m_picture->hide();
    bar->addWidget(m_picture);
    bar->addWidget(reset);
    // The Save button is made only when the form has a hint for it.
    if (!form.texts.saveHint.empty()) {
        // "&Save" stores the shown record into the working copy; Select gives up its access key.
        m_select->setText(QStringLiteral("Select"));
        auto* save = new QPushButton(QStringLiteral("&Save"), this);
        save->setObjectName(QStringLiteral("SaveBtn"));
        save->setToolTip(qs(form.texts.saveHint));
        markSpeedButton(save);
        connect(save, &QPushButton::clicked, this, [this] { SaveRec(); });
        bar->addWidget(save);
    }
    if (!form.texts.selectHint.empty())
        m_select->setToolTip(qs(form.texts.selectHint));
    // The banner takes all the space the buttons leave, with a stretch factor of 1.
    bar->addWidget(m_banner, 1);
    column->addLayout(bar);
    // Only the weapons editor has a carriers row. setCarriers does nothing when m_carriers is
    // null.
    if (form.group == core::GroupId::Weapons) {
        m_carriers = new QWidget(this);
        m_carriers->setObjectName(QStringLiteral("P_Carriers"));
        auto* row = new QHBoxLayout(m_carriers);
        row->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_carriers);
    }
    if (stepsWithButtons(form)) {
        m_back = new QPushButton(QStringLiteral("&Back"), this);
        m_back->setObjectName(QStringLiteral("BackBtn"));
        m_back->setToolTip(qs(form.texts.previousHint));
        m_next = new QPushButton(QStringLiteral("&Next"), this);
        m_next->setObjectName(QStringLiteral("NextBtn"));
        m_next->setToolTip(qs(form.texts.nextHint));
        // The lambdas may pass 0 or one past the last record. EZIndexClick refuses both, and
        // display() also disables the button at each end.
        connect(m_back, &QPushButton::clicked, this, [this] { EZIndexClick(m_record - 1); });
        connect(m_next, &QPushButton::clicked, this, [this] { EZIndexClick(m_record + 1); });
        // Back goes before Select at the far left; Next follows the Save button.
        bar->insertWidget(0, m_back);
        bar->addWidget(m_next);
        markSpeedButton(m_back);
        markSpeedButton(m_next);
    }

    m_view = new FormView(form, this);
    m_view->setTarget(m_document.block().target());
    column->addWidget(m_view, 1);
    // Every edit reruns refreshCaption, which rechecks the record and updates the title's modified
    // marker.
    connect(m_view, &FormView::edited, this, &RecordEditor::refreshCaption);
    connect(m_view, &FormView::propertyRequested, this, &RecordEditor::propertyButton);
    connect(m_view, &FormView::moveOverrideRequested, this, &RecordEditor::moveOverride);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeStatusLine(), 1);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setObjectName(QStringLiteral("HelpBtn"));
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(helpButton);
    column->addLayout(buttons);

    m_saveMenu = new QMenu(this);
    m_saveMenu->setObjectName(QStringLiteral("PmnuSaves"));
    // The default action is drawn bold in the menu.
    QAction* saveContinue = m_saveMenu->addAction(QStringLiteral("&Save and Continue"), this, [this] { commit(); });
    saveContinue->setObjectName(QStringLiteral("PmnuSavesSaveNCont"));
    saveContinue->setToolTip(QStringLiteral("Save settings in this window and contiune editting"));
    m_saveMenu->setDefaultAction(saveContinue);
    QAction* saveClose = m_saveMenu->addAction(QStringLiteral("Save and &Close"), this, [this] { commitAndClose(); });
    saveClose->setObjectName(QStringLiteral("PmnuSavesSaveNClose"));
    saveClose->setToolTip(QStringLiteral("Save settings and close this window"));
    // OK does not save by itself: it opens the Save menu, or commits and closes at once when the
    // preferences ask for that.
    connect(m_ok, &QPushButton::clicked, this, &RecordEditor::popUpSaveMenu);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.showContext(this->form().helpContext); });

    addStandardKeys(m_help);
    // PageUp and PageDown are read by the window before its controls (a spin box would step).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Only structures and weapons get their extra wiring. Both run before the first display, so
    // the first record is shown with it in place.
    if (form.group == core::GroupId::Structures)
        wireStructureRules();
    if (form.group == core::GroupId::Weapons)
        wireSoundPreview();
    // The menu is built before display(1), and records are numbered from 1.
    rebuildSelectMenu();
    display(1);
    // Changes made, undone or redone elsewhere reach the working copy field by field.
    connect(&m_document, &SettingsDocument::changed, this, &RecordEditor::settingsChanged);
}

void RecordEditor::setPicture(const QPixmap& picture)
{
    // The pixmap is prepared for the window's pixel ratio. A null picture hides the label, so no
    // empty space is left in the toolbar.
    m_picture->setPixmap(crispPixmap(picture, picture.size(), devicePixelRatioF()));
    m_picture->setVisible(!picture.isNull());
}

void RecordEditor::setMenuPictures(std::function<QPixmap(int record)> pictures)
{
    // The picture style is installed only on the first call. It is parented to the menu, so it is
    // deleted with it; later calls only swap the picture function and rebuild.
    const bool first = !m_menuPictures;
    m_menuPictures = std::move(pictures);
    if (first) {
        auto* style = new PictureMenuStyle;
        style->setParent(m_selectMenu);
        m_selectMenu->setStyle(style);
    }
    rebuildSelectMenu();
}

void RecordEditor::setCarriers(const std::vector<Carrier>& carriers)
{
    // Editors other than weapons have no carriers row, so the call is ignored.
    if (!m_carriers)
        return;
    // The row is made afresh: a weapon has a few carriers at most.
    for (QWidget* old : m_carriers->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete old;
    auto* row = static_cast<QHBoxLayout*>(m_carriers->layout());
    // takeAt also removes the stretch and spacer items of the last build. The widgets were already
    // deleted above.
    while (row->count() > 0)
        delete row->takeAt(0);
    auto* caption = new QLabel(
        carriers.empty() ? QStringLiteral("Carried by no object") : QStringLiteral("Carried by:"), m_carriers);
    caption->setObjectName(QStringLiteral("L_Carriers"));
    row->addWidget(caption);
    for (const Carrier& c : carriers) {
        auto* tile = new QLabel(m_carriers);
        // The object name carries the identifier, so each tile has its own name.
        tile->setObjectName(QStringLiteral("Img_Carrier_") + c.id);
        tile->setToolTip(c.name + QStringLiteral(" [") + c.id + QStringLiteral("]"));
        if (!c.picture.isNull()) {
            tile->setPixmap(c.picture);
        } else {
            // No picture of it: its identifier in a neutral tile.
            tile->setText(c.id);
            tile->setFrameShape(QFrame::StyledPanel);
            tile->setAlignment(Qt::AlignCenter);
            tile->setMinimumHeight(24);
            tile->setContentsMargins(4, 0, 4, 0);
        }
        row->addWidget(tile);
    }
    row->addStretch(1);
}

QString RecordEditor::closeAllName() const
{
    return qs(form().closeAllName);
}

QString RecordEditor::recordName(int n) const
{
    // When the group has a Name field, the name is read from the working copy and decoded from the
    // code page, so a stored rename shows at once. Otherwise the catalogue's fixed name is used.
    const core::Field* name = core::findField(core::group(form().group), "Name");
    if (name)
        return fromCodePage(m_copy.block().getString(*name, n));
    return qs(core::recordEntry(form().group, n).name);
}

void RecordEditor::display(int n)
{
    // m_record is set first, because the warnings, caption and prerequisite checks below all read
    // it.
    m_record = n;
    // Crate power-ups describe their data label in the view before the record's values are set.
    if (form().group == core::GroupId::Powerups)
        showCrateData(*m_view, m_copy.block().getString(core::fields::powerups::DataLabel, n));
    m_view->setValues(m_copy.show(n));
    if (m_back) {
        // With 4 records and n = 4, Back is on and Next is off; with n = 1, only Next is on.
        m_back->setEnabled(n > 1);
        m_next->setEnabled(n < m_copy.records());
    }
    // This runs after setValues, so "previous" holds the index the record really shows.
    rememberPrerequisites();
    refreshCaption();
    emit recordShown(form().group, n);
}

// The self-prerequisite check puts a list back to the selection it had before.
void RecordEditor::rememberPrerequisites()
{
    // Each list that is present stores its current index in the "previous" property. Missing lists
    // are skipped.
    for (const QString& name : {QStringLiteral("CB_prea"), QStringLiteral("CB_preb")})
        if (auto* list = qobject_cast<QComboBox*>(m_view->controlNamed(name)))
            list->setProperty("previous", list->currentIndex());
}

void RecordEditor::settingsChanged(const SettingsDocument::Changed& change)
{
    // The target is updated even when no held field changed, since the view's behaviour follows
    // it.
    if (change.change->targetChanged)
        m_view->setTarget(m_document.block().target());
    const std::vector<core::FieldPath> fields = heldFields(change);
    // None of this window's fields changed, so the controls and the menu are left alone.
    if (fields.empty())
        return;
    // The shown values are read before the takeover, so merged() can keep unsaved edits to every
    // field that was not changed.
    const RecordValues shown = m_view->values();
    m_copy.takeOver(m_document.block(), fields);
    m_view->setValues(m_copy.merged(m_record, shown, fields));
    rememberPrerequisites();
    rebuildSelectMenu();
    refreshCaption();
    // The count of fields taken over goes into the notice shown to the user.
    sayTakenOver(change, fields.size());
}

void RecordEditor::refreshWarnings()
{
    // The compile's own checks of this record's section, on the record as the controls describe
    // it; they run with every keystroke.
    m_copy.buildChecked(m_record, m_view->values(), m_checked);
    const std::string_view section = core::recordEntry(form().group, m_record).id;
    std::map<std::string, std::string> byKey;
    // emplace keeps the first reason for a key. A compile warning therefore wins over an override
    // note on the same key.
    for (const core::CompileWarning& w : core::compileWarnings(m_checked, core::CompileOptions{}, {section, true}))
        byKey.emplace(w.key, w.reason);
    // The checked copy holds no extra rules: the lines that override this record's fields come
    // from the settings.
    if (!m_document.block().extraRules().empty())
        for (const core::ExtraOverride& o : m_document.extraOverrides())
            if (o.section == section)
                byKey.emplace(o.key, core::overriddenText(o));
    m_view->setWarnings(std::move(byKey));
}

void RecordEditor::moveOverride(std::size_t index)
{
    // The extra rules line's value goes into the field (the settings and this window), and the
    // line leaves the extra rules when the field can hold the value.
    const core::editors::FormControl& c = form().controls[index];
    // Controls without a field have no key to move, so the request is ignored.
    if (!c.field)
        return;
    // The rules key is used when the control has one; otherwise the field's own name is used.
    const std::string key(!c.rulesKey.empty() ? c.rulesKey : c.field->name);
    const std::string section(core::recordEntry(form().group, m_record).id);
    // Only the first line matching this record's section and key is moved. If none matches,
    // nothing happens.
    for (const core::ExtraOverride& o : m_document.extraOverrides()) {
        if (o.section != section || o.key != key)
            continue;
        // The settings change as one step; this window takes the moved field over as it follows
        // the settings, and keeps its other edits.
        // A copy: the document's list is made again once the settings change.
        const core::ExtraOverride line = o;
        // The change goes through the document, whose changed signal brings the field back into
        // this window through settingsChanged.
        m_document.apply(core::ChangeKind::ExtraRulesEdit, moveLabel(line), [&line](core::SettingsBlock& b) {
            core::moveExtraLineIntoField(b, line.section, line.key, line.line);
        });
        return;
    }
}

void RecordEditor::refreshCaption()
{
    refreshWarnings();
    const QString name = recordName(m_record);
    // Land names are framed with bars in the banner, for example "| name |".
    m_banner->setText(form().group == core::GroupId::Lands ? QStringLiteral("| ") + name + QStringLiteral(" |") : name);
    // Qt replaces "[*]" with its modified marker when setWindowModified is true, and hides it
    // otherwise. The title ends in "]" after the name.
    setWindowTitle(qs(form().texts.captionPrefix) + name + QStringLiteral("][*]"));
    setWindowModified(hasUncommitted());
}

void RecordEditor::rebuildSelectMenu()
{
    // clear() deletes the old actions and their connections, so records are never connected twice.
    m_selectMenu->clear();
    struct Item
    {
        QString caption;
        int record;
    };
    std::vector<Item> items;
    for (int n = 1; n <= m_copy.records(); ++n)
        items.push_back({recordName(n), n});
    // A stable sort keeps records with equal names in record order. QString's < compares code
    // units, so capitals sort before lower case.
    if (m_prefs.sortMenus)
        std::stable_sort(
            items.begin(), items.end(), [](const Item& a, const Item& b) { return a.caption < b.caption; });
    for (const Item& item : items) {
        // No mnemonics: typing letters searches the names (the menu's own type-ahead).
        const core::AddOn addOn = core::addOnOf(form().group, item.record);
        const QPixmap picture = m_menuPictures ? m_menuPictures(item.record) : QPixmap();
        // The rules identifier stands in the menu's right-hand column, beside the name.
        const QString id = qs(core::recordEntry(form().group, item.record).id);
        // A record with a picture gets the picture with its corner marker; others get only the
        // letter marker. The & is doubled so no mnemonic forms, and the tab puts the identifier in
        // the shortcut column.
        QAction* a = m_selectMenu->addAction(picture.isNull() ? addOnMarker(addOn) : pictureIcon(picture, addOn),
                                             QString(item.caption).replace(QLatin1Char('&'), QStringLiteral("&&"))
                                                 + QLatin1Char('\t') + id);
        a->setData(item.record);
        connect(a, &QAction::triggered, this, [this, r = item.record] { EZIndexClick(r); });
    }
}

bool RecordEditor::DataHasChanged() const
{
    // Only the shown record is compared. Records stored earlier count in hasUncommitted through
    // the working copy, not here.
    return m_copy.differs(m_record, m_view->values());
}

bool RecordEditor::SaveRec()
{
    // The old name is kept so the menu is rebuilt only when a rename was stored.
    const QString before = recordName(m_record);
    const StoreResult r = m_copy.store(m_record, m_view->values());
    // When the store fails, the working copy keeps its old values. The message is shown, and for a
    // missing custom identifier the focus goes to its edit.
    if (!r) {
        Question q;
        q.kind = Question::Kind::Error;
        q.text = fromCodePage(r.message);
        m_prompter.ask(this, q);
        if (r.error == StoreError::CustomIdMissing && m_view->customIdEdit())
            m_view->customIdEdit()->setFocus();
        return false;
    }
    if (recordName(m_record) != before)
        rebuildSelectMenu();
    refreshCaption();
    return true;
}

bool RecordEditor::EZIndexClick(int n)
{
    // Out-of-range numbers return false. The shown record returns true without asking anything.
    if (n < 1 || n > m_copy.records())
        return false;
    if (n == m_record)
        return true;
    if (DataHasChanged()) {
        Question q;
        q.text = form().texts.moveQuestion.empty()
                     ? QStringLiteral("Changes have been made, do you wish to temporarily save them?")
                     : qs(form().texts.moveQuestion);
        q.helpContext = form().texts.questionHelp;
        // When the helper returns false, the window stays on the current record and the move is
        // refused.
        if (!askToSave(m_prompter, this, q, [this] { return SaveRec(); }))
            return false;
    }
    display(n);
    return true;
}

bool RecordEditor::commit()
{
    // The shown record is stored first. If that fails, the commit stops before anything reaches
    // the document.
    if (DataHasChanged() && !SaveRec())
        return false;
    // The working copy is applied to a copy of the document's block. The undo label names the
    // fields that differ between the two.
    core::SettingsBlock committed = m_document.block();
    m_copy.commitTo(committed);
    const QString label =
        fromStd(core::recordsLabel(form().caption, form().group, core::changedFields(m_document.block(), committed)));
    // m_committing is true only for the duration of the apply call.
    m_committing = true;
    // The whole block is replaced in one step, so the commit is a single change in the document.
    m_document.apply(core::ChangeKind::EditorCommit, label, [&committed](core::SettingsBlock& b) { b = committed; });
    m_committing = false;
    refreshCaption();
    return true;
}

void RecordEditor::resetThis()
{
    // The shown record takes its defaults without asking. The menu is rebuilt because the name may
    // have changed.
    m_copy.resetRecord(m_record);
    display(m_record);
    rebuildSelectMenu();
}

void RecordEditor::resetAll()
{
    Question q;
    q.kind = Question::Kind::Confirmation;
    q.text = qs(form().texts.resetAllQuestion);
    q.buttons = Buttons::YesNo;
    q.defaultAnswer = Answer::No;
    q.helpContext = 5;
    // Any answer but Yes, including closing the prompt, leaves the working copy untouched.
    if (m_prompter.ask(this, q) != Answer::Yes)
        return;
    m_copy.resetAll();
    display(m_record);
    rebuildSelectMenu();
    // The confirmation is shown only when the form has text for it.
    if (!form().texts.resetAllDone.empty())
        m_prompter.inform(this, qs(form().texts.resetAllDone));
}

bool RecordEditor::settleForPropertyButton(const QString& question)
{
    // With nothing unsaved, the property editor may open at once.
    if (!DataHasChanged())
        return true;
    Question q;
    q.kind = Question::Kind::Confirmation;
    q.text = question;
    q.buttons = Buttons::YesNoCancel;
    q.defaultAnswer = Answer::Yes;
    q.helpContext = 3;
    const Answer a = m_prompter.ask(this, q);
    // Cancel stops the property button. Yes depends on whether SaveRec succeeds. No redisplays the
    // record from the working copy, dropping only the shown edits.
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes)
        return SaveRec();
    display(m_record);  // No: the working record again, earlier temporary saves kept
    return true;
}

void RecordEditor::propertyButton(std::size_t index)
{
    const FormControl& c = form().controls[index];
    // The control's value is read as a whole number. Zero or a negative number means no entry is
    // chosen, so no editor opens.
    const auto number = std::get<std::int64_t>(m_view->values().values[index]);
    if (number <= 0)
        return;
    // The editor's class name and the record number are sent out; the window that receives the
    // signal does the opening.
    emit openEditor(editorFor(c.list), int(number));
}

void RecordEditor::popUpSaveMenu()
{
    // With automatic saving on, OK commits and closes without showing the menu.
    if (m_prefs.autoSaveChanges) {
        commitAndClose();
        return;
    }
    // The menu opens at the OK button's bottom-right corner, converted to screen coordinates.
    m_saveMenu->popup(m_ok->mapToGlobal(QPoint(m_ok->width(), m_ok->height())));
}

}  // namespace qrvn::ui
