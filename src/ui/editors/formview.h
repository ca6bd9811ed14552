#pragma once
// The one form builder: turns an editor form of the core into tab pages of labelled controls
// with the object names the form gives, and moves record values in and out of them.

#include "editors/targetrange.h"
#include "editors/workingcopy.h"

#include <QTabWidget>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qrvn::ui {

class FormView final : public QTabWidget
{
    Q_OBJECT

public:
    explicit FormView(const core::editors::EditorForm& form, QWidget* parent = nullptr);

    const core::editors::EditorForm& form() const { return m_form; }
    /// Shows one record's values. A value outside a control's range is shown as it is, marked;
    /// a list number that matches no item gets a placeholder item that keeps the number.
    void setValues(const core::editors::RecordValues& values);
    core::editors::RecordValues values() const;
    /// The widget of control `index` (a custom identifier: its check box).
    QWidget* control(std::size_t index) const { return m_controls[index]; }
    QWidget* controlNamed(const QString& objectName) const;
    /// Puts `button` beside control `index`.
    void addBeside(std::size_t index, QWidget* button);
    /// What the compile would warn about the shown record, by rules key; shown beside the controls
    /// that write those keys.
    void setWarnings(std::map<std::string, std::string> warnings);
    /// The custom identifier's text box, if the form has one.
    QLineEdit* customIdEdit() const { return m_customEdit; }
    /// The label beside control `index`, if it has one.
    QLabel* labelOf(std::size_t index) const { return m_labels[index]; }
    /// The sum of the sliders' percentages (the computer's base composition).
    int sliderTotal() const;
    /// The decimal boxes take the ranges and decimals of `target` (the Remastered Collection holds
    /// larger values and finer fractions); the values shown stay as they are.
    void setTarget(core::GameTarget target);
    core::GameTarget target() const { return m_target; }

signals:
    /// Any control changed by the user or by setValues.
    void edited();
    /// A property button beside list control `index` was pressed.
    void propertyRequested(std::size_t index);
    /// The user asked to move the extra rules value that overrides control `index` into its field.
    void moveOverrideRequested(std::size_t index);

private:
    QWidget* build(std::size_t index);
    core::editors::ControlRange range(std::size_t index) const;
    void updateCustomId();
    void markRange(std::size_t index);
    /// What was typed into number box `index` that it could not hold, while it shows `value` set instead.
    QString typedNote(std::size_t index, double value) const;
    void updatePropertyButton(std::size_t index);
    void updateSliders();
    QVariant widgetValue(std::size_t index) const;

    const core::editors::EditorForm& m_form;
    std::vector<QWidget*> m_controls;
    std::vector<QLabel*> m_marks;
    std::vector<QWidget*> m_propertyButtons;
    std::vector<QHBoxLayout*> m_rows;
    std::vector<QLabel*> m_labels;
    /// What setValues gave each control and what the control then showed: a control still
    /// showing that hands back the given value, so rounding and clamping change nothing.
    core::editors::RecordValues m_loaded;
    std::vector<QVariant> m_shownAsLoaded;
    QLabel* m_total = nullptr;
    QLineEdit* m_customEdit = nullptr;
    QWidget* m_overriddenList = nullptr;  ///< the list a custom identifier replaces
    std::map<std::string, std::string> m_warnings;
    bool m_loading = false;
    core::GameTarget m_target = core::GameTarget::Ra1998;
};

}  // namespace qrvn::ui
