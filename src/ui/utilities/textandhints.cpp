/*
 * Owns the File Editor, the hints window and the welcome window for the main window. The
 * constructor loads the hints library once and registers the main window's text editor handler and
 * its window 33 handler. When the start timer begins, hidden start windows are built; when it
 * ends, they are shown. Focus changes go through topicOf and showTopicOf so the hints window
 * follows the active window, and record editors are subscribed so that showing a new record also
 * updates it. showMe turns a tip into an opened editor, a chosen tab and flashing controls.
 */
#include "utilities/textandhints.h"

#include "editors/editorwindow.h"
#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "shell/mainwindow.h"
#include "utilities/hintswindow.h"
#include "utilities/rulestexteditor.h"
#include "utilities/showme.h"
#include "utilities/welcomewindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace qrvn::ui {

TextAndHintsWindows::TextAndHintsWindows(TMain& main, const Services& services)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
{
    m_library.load(HintsLibrary::resolveFolder(m_services.programFolder));
    // Warnings are shown only when this call opened a new editor. If one is already open,
    // openTextEditor returns nullptr and the warnings are not passed on.
    m_main.setTextEditorHandler([this](const QString& file, const std::vector<core::CompileWarning>& warnings) {
        if (TF_WordPro* editor = openTextEditor(file); editor && !warnings.empty())
            editor->showCompileWarnings(warnings);
    });
    m_main.setWindowHandler(33, [this](QToolButton*) { toggleHints(); });
    connect(&m_main, &TMain::startTimerStarted, this, [this] {
        // A zero-delay single shot, so preparation runs later from the event loop instead of
        // inside the signal's emit.
        QTimer::singleShot(0, this, &TextAndHintsWindows::prepareStartWindows);
    });
    connect(&m_main, &TMain::startTimerDone, this, &TextAndHintsWindows::startTimerDone);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TextAndHintsWindows::windowActivated);
}

TextAndHintsWindows::~TextAndHintsWindows() = default;

// ---- the File Editor ----

TF_WordPro* TextAndHintsWindows::textEditor() const
{
    return m_textEditor;
}

TF_WordPro* TextAndHintsWindows::openTextEditor(const QString& file)
{
    // Only one File Editor exists at a time. An open one is brought to the front and nullptr is
    // returned, the same result as a read failure.
    if (m_textEditor) {
        m_textEditor->raise();
        m_textEditor->activateWindow();
        return nullptr;
    }
    TextEditorContext context{m_main.document(),
                              m_services.prompter,
                              m_services.picker,
                              m_services.help,
                              m_main.preferences(),
                              [this] { return settleEditors(); },
                              [this] { reopenEditors(); }};
    auto* editor = new TF_WordPro(std::move(context), &m_main);
    // If the file fails to load, the editor is deleted before it is ever shown, and the error goes
    // to the prompter with the main window as parent.
    if (const QString error = editor->loadFile(file); !error.isEmpty()) {
        delete editor;
        m_services.prompter.error(&m_main, error);
        return nullptr;
    }
    // Deleted on close, which clears the QPointer m_textEditor, so the next openTextEditor builds
    // a new editor.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    m_textEditor = editor;
    return editor;
}

bool TextAndHintsWindows::settleEditors()
{
    // Replaces any earlier list with the class names of the editor windows visible now, then
    // returns whatever the settings windows' run reports.
    m_reopen.clear();
    for (EditorWindow* e : m_main.findChildren<EditorWindow*>())
        if (e->isVisible())
            m_reopen << qs(e->form().className);
    return m_main.settingsWindows().run(m_services.prompter, m_textEditor);
}

void TextAndHintsWindows::reopenEditors()
{
    auto* editors = m_main.findChild<EditorWindows*>();
    // std::exchange empties m_reopen, so a second call without a new settleEditors reopens
    // nothing. Without an EditorWindows child, the names are simply discarded.
    for (const QString& name : std::exchange(m_reopen, {}))
        if (editors)
            editors->open(name);
}

// ---- the hints window ----

TF_Hints* TextAndHintsWindows::hintsWindow()
{
    if (!m_hints) {
        m_hints = new TF_Hints(m_library, &m_main);
        // Connected once, at creation, so the View menu's check mark follows the window whichever
        // way it is shown or hidden.
        connect(m_hints, &TF_Hints::visibilityChanged, this, [this](bool visible) {
            if (QAction* item = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuViewHints")))
                item->setChecked(visible);
        });
        // ShowHints remembers whether the user left the window open (a minimised main window
        // hiding it does not count).
        connect(m_hints, &TF_Hints::closed, this, [this] { m_main.preferences().showHints = false; });
    }
    return m_hints;
}

void TextAndHintsWindows::toggleHints()
{
    TF_Hints* hints = hintsWindow();
    // Stores the state being entered: hiding stores false and showing stores true.
    m_main.preferences().showHints = !hints->isVisible();
    if (hints->isVisible()) {
        hints->hide();
        return;
    }
    // Placed beside the main window only the first time it is shown; later shows keep wherever it
    // was left.
    if (!m_placed) {
        m_placed = true;
        hints->placeBeside(m_main);
    }
    hints->show();
    showTopicOf(QApplication::activeWindow() ? QApplication::activeWindow() : &m_main);
}

std::pair<std::uint32_t, std::uint32_t> TextAndHintsWindows::topicOf(QWidget* window) const
{
    if (!window)
        return {0, 0};
    // An editor window gives its form's hintsTopic and, for a record editor, the current record as
    // the count. The main window and three windows known by object name have fixed topics.
    if (auto* editor = qobject_cast<EditorWindow*>(window)) {
        const auto* record = qobject_cast<RecordEditor*>(editor);
        return {std::uint32_t(editor->form().hintsTopic), record ? std::uint32_t(record->currentRecord()) : 0U};
    }
    if (window == &m_main)
        return {23, 0};
    const QString name = window->objectName();
    if (name == QStringLiteral("TF_CurrSel"))
        return {24, 0};
    if (name == QStringLiteral("TF_QI"))
        return {25, 1};
    if (name == QStringLiteral("TF_Import"))
        return {26, 0};
    return {0, 0};
}

void TextAndHintsWindows::showTopicOf(QWidget* window)
{
    if (!m_hints)
        return;
    const auto [topic, count] = topicOf(window);
    if (topic != 0)
        m_hints->showHint(topic, count);
}

void TextAndHintsWindows::windowActivated()
{
    QWidget* window = QApplication::activeWindow();
    // Activating the hints window itself leaves its current topic in place.
    if (!window || window == m_hints)
        return;
    // A record editor tells its topic again with every record it shows.
    if (auto* record = qobject_cast<RecordEditor*>(window); record && !m_followed.contains(record)) {
        // Subscribed once per record editor. The destroyed handler removes it from m_followed, so
        // a new object at the same address gets subscribed again.
        m_followed.insert(record);
        connect(record, &QObject::destroyed, this, [this](QObject* gone) { m_followed.remove(gone); });
        connect(record, &RecordEditor::recordShown, this, [this, record] { showTopicOf(record); });
    }
    showTopicOf(window);
}

// ---- start, welcome and tips ----

void TextAndHintsWindows::prepareStartWindows()
{
    // While the start timer runs: the windows it opens, made and laid out but hidden.
    if (m_startDone)
        return;
    if (m_main.preferences().showHints)
        hintsWindow();
    if (m_main.preferences().totd && !m_welcome) {
        m_welcome = createWelcome();
        m_welcome->adjustSize();
    }
}

void TextAndHintsWindows::startTimerDone()
{
    m_startDone = true;
    // toggleHints would hide a visible window, so it is called only when the preference wants
    // hints and they are not already shown.
    if (m_main.preferences().showHints && !(m_hints && m_hints->isVisible()))
        toggleHints();
    if (!m_main.preferences().totd) {
        delete m_welcome;  // made while the timer ran, and the preference turned off meanwhile
        return;
    }
    // Ownership leaves m_welcome here: the window deletes itself on close, and exec blocks until
    // it is closed.
    TF_Welcome* welcome = m_welcome ? m_welcome.data() : createWelcome();
    m_welcome = nullptr;
    welcome->setAttribute(Qt::WA_DeleteOnClose);
    placeWelcome(*welcome);
    welcome->exec();
}

void TextAndHintsWindows::placeWelcome(QWidget& welcome) const
{
    // Below the main window (its menu stays in sight), clear of the hints window on the right and,
    // where there is room, of the quick index on the left.
    const QScreen* screen = m_main.screen();
    if (!screen)
        return;
    welcome.adjustSize();
    const QRect area = screen->availableGeometry();
    const QSize size = welcome.frameGeometry().size();
    // Example: an available area 0 to 1919 by 0 to 1079, a 400 by 300 welcome, the hints window's
    // left at 1500, a quick index whose right edge is 300, and a main window with left 100 and
    // bottom 600. Then rightEdge is 1495 and leftEdge is 305 (305+400 fits). left is max(0,
    // max(305, min(100, 1095))) = 305, and top is min(605, max(0, 779)) = 605.
    int leftEdge = area.left() + 5;
    int rightEdge = area.right() - 5;
    if (m_hints && m_hints->isVisible())
        rightEdge = std::min(rightEdge, m_hints->frameGeometry().left() - 5);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TF_QI") && w->isVisible()
            && w->frameGeometry().right() + 5 + size.width() <= rightEdge)
            leftEdge = std::max(leftEdge, w->frameGeometry().right() + 5);
    const int left =
        std::max(area.left(), std::max(leftEdge, std::min(m_main.frameGeometry().left(), rightEdge - size.width())));
    const int top = std::min(m_main.frameGeometry().bottom() + 5, std::max(area.top(), area.bottom() - size.height()));
    welcome.move(left, top);
}

TF_Welcome* TextAndHintsWindows::createWelcome()
{
    WelcomeContext context{m_library,
                           m_services.store,
                           m_main.preferences().totd,
                           m_main.versionText(),
                           HintsLibrary::resolveFolder(m_services.programFolder),
                           [this] {
                               if (QAction* a =
                                       m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuHelpWhatsNew")))
                                   a->trigger();
                           },
                           [this](const QString& file) {
                               // Names ending in .EXE, in any case, are started with their own
                               // folder as the working directory; any other file is opened as a
                               // local URL.
                               if (file.endsWith(QStringLiteral(".EXE"), Qt::CaseInsensitive))
                                   m_services.launcher.start(file, {}, QFileInfo(file).absolutePath());
                               else
                                   m_services.launcher.openUrl(QUrl::fromLocalFile(file));
                           },
                           [this](int tip) { showMe(tip); },
                           [this](bool on) { m_main.preferences().totd = on; }};
    return new TF_Welcome(std::move(context), &m_main);
}

namespace {

// Keeps `window` below the main window and clear of the quick index.
void placeClear(QWidget& window, const QWidget& main)
{
    // Works on a copy of the frame and moves the window once at the end, so each quick index is
    // tested against the position already adjusted by earlier ones.
    QRect frame = window.frameGeometry();
    const int below = main.frameGeometry().bottom() + 5;
    if (frame.top() < below)
        frame.moveTop(below);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QStringLiteral("TF_QI") || !w->isVisible() || !frame.intersects(w->frameGeometry()))
            continue;
        const QRect qi = w->frameGeometry();
        const QRect screen = window.screen() ? window.screen()->availableGeometry() : QRect();
        // Goes right of the quick index when the window fits before the screen's right edge or no
        // screen is known; otherwise it goes below the quick index.
        if (screen.isNull() || qi.right() + 5 + frame.width() <= screen.right())
            frame.moveLeft(qi.right() + 5);
        else
            frame.moveTop(qi.bottom() + 5);
    }
    window.move(frame.topLeft());
}

}  // namespace

void TextAndHintsWindows::showMe(int tip)
{
    const ShowMeStep* step = showMeStep(tip);
    if (!step)
        return;
    // A help context takes precedence, and such a step opens no editor at all.
    if (step->helpContext) {
        m_services.help.showContext(step->helpContext);
        return;
    }
    auto* editors = m_main.findChild<EditorWindows*>();
    EditorWindow* editor = editors ? editors->open(QString::fromLatin1(step->className)) : nullptr;
    if (!editor)
        return;
    placeClear(*editor, m_main);
    FormView* view = editor->view();
    // Tab captions are compared with '&' removed, so a mnemonic marker does not stop the match.
    if (step->page && view)
        for (int i = 0; i < view->count(); ++i)
            if (view->tabText(i).remove(QLatin1Char('&')) == QLatin1String(step->page))
                view->setCurrentIndex(i);
    QList<QWidget*> controls;
    if (view) {
        // Each matched control is followed by its label. A null entry in the list is later dropped
        // by ControlFlasher.
        const auto& formControls = view->form().controls;
        for (const char* name : step->controls)
            for (std::size_t i = 0; i < formControls.size(); ++i)
                if (formControls[i].objectName == name)
                    controls << view->control(i) << view->labelOf(i);
    }
    QPointer<EditorWindow> target = editor;
    const bool pressSelect = step->pressSelect;
    const int flashes = step->flashes;
    // The half-second delay lets the editor appear first. The QPointer makes the callback do
    // nothing if the editor has closed meanwhile, and the flasher is parented to the editor so it
    // goes with it.
    QTimer::singleShot(500, this, [target, controls, pressSelect, flashes] {
        if (!target)
            return;
        if (pressSelect) {
            // A pressSelect step clicks the button named SearchButton, if there is one, and never
            // flashes.
            if (auto* select = target->findChild<QAbstractButton*>(QStringLiteral("SearchButton")))
                select->click();
            return;
        }
        if (!controls.isEmpty())
            (new ControlFlasher(controls, flashes, target))->start();
    });
}

}  // namespace qrvn::ui
