#pragma once
// What "Show Me" of each tip opens and points at, and the flashing that points: every half second
// a control is highlighted and restored.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QTimer;

namespace qrvn::ui {

struct ShowMeStep
{
    const char* className = nullptr;    ///< the editor to open; nullptr: none
    const char* page = nullptr;         ///< the tab to show; nullptr: as it opens
    std::vector<const char*> controls;  ///< object names; each flashes with its label
    int flashes = 2;
    bool pressSelect = false;  ///< press the editor's Select button
    int helpContext = 0;       ///< help to show instead
};

/// The step of tip `tip` (1 to 15); nullptr for any other number.
const ShowMeStep* showMeStep(int tip);

/// Flashes `controls` `times` times (highlighted for half a second, restored for half a second),
/// then restores them and deletes itself. Edits, spin boxes and lists take the highlight colour
/// as their background; a label turns bold in the highlight colour; a radio button takes the
/// highlighted-text colour; a check box is disabled while highlighted.
class ControlFlasher final : public QObject
{
    Q_OBJECT

public:
    ControlFlasher(QList<QWidget*> controls, int times, QObject* parent = nullptr);
    void start();
    /// One half-second step: highlight or restore. Public so that a test steps without waiting.
    void step();
    bool highlighted() const { return m_on; }
    int remaining() const { return m_remaining; }

signals:
    void finished();

private:
    struct Saved
    {
        QPointer<QWidget> widget;
        QPalette palette;
        QFont font;
        bool enabled;
        bool autoFill;
    };
    void highlight(Saved& s);
    void restore(Saved& s);

    std::vector<Saved> m_saved;
    QTimer* m_timer = nullptr;
    int m_remaining;
    bool m_on = false;
};

}  // namespace qrvn::ui
