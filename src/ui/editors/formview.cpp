/*
 * Builds an editor's tabbed form: one scrolling page per form page, each control made by build()
 * and set in a row with an optional button or value label and a mark label. The per-control
 * vectors are indexed by the control's position in form.controls. markRange fills a mark, in order
 * of priority, with a note about typed text, an extra rules warning, an out-of-range or rounding
 * note, or "no effect in the game"; it runs on each number change and on setWarnings. The game
 * target decides decimal ranges and tooltips, and setTarget redoes them and puts the shown values
 * back. m_loading holds back edited() while code sets values.
 */
#include "editors/formview.h"

#include "editors/formviewvalues.h"
#include "editors/rangespinbox.h"
#include "platform/textconv.h"
#include "shell/appearance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace qrvn::ui {

using namespace core::editors;
using namespace formview;

namespace {

// markRange tests warnings for this prefix to offer moving the extra rules value into the field.
constexpr std::string_view kOverriddenPrefix = "overridden by extra rules: ";

// A page holds a form of labelled controls, then its check boxes in two columns, then one group
// box per heading.
struct Page
{
    QWidget* widget = nullptr;
    QFormLayout* fields = nullptr;
    QGridLayout* checks = nullptr;
    // Counts the page's check boxes to fill two columns, row by row.
    int checkCount = 0;
    // One grid per heading name, made when the first control with that heading arrives.
    std::map<std::string_view, QGridLayout*> headings;
};

// A page that scrolls when the window is made (or kept) smaller than the page, as on a screen
// lower than the form. It asks for the whole page, so a window that has the room shows no bar.
class PageScroll final : public QScrollArea
{
public:
    explicit PageScroll(QWidget* page, QWidget* parent)
        : QScrollArea(parent)
    {
        setObjectName(page->objectName() + QStringLiteral("Scroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(page);
    }
    // Adds the vertical bar's width so that, when a vertical bar appears, it does not also force a
    // horizontal one.
    QSize sizeHint() const override { return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0); }
    QSize minimumSizeHint() const override
    {
        const int line = fontMetrics().height();
        // Lets the window shrink well below the page: with a 16-pixel line, at most 320 pixels
        // wide and 96 high.
        return {std::min(widget()->minimumSizeHint().width(), 20 * line), 6 * line};
    }
};

}  // namespace

FormView::FormView(const EditorForm& form, QWidget* parent)
    : QTabWidget(parent)
    , m_form(form)
{
    setTabPosition(QTabWidget::South);
    setUsesScrollButtons(false);  // every page's tab stays in sight
    setTabBarAutoHide(true);      // a form of one page shows no tab
    std::vector<Page> pages(form.pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        auto* w = new QWidget(this);
        auto* column = new QVBoxLayout(w);
        pages[p].widget = w;
        pages[p].fields = new QFormLayout;
        pages[p].checks = new QGridLayout;
        column->addLayout(pages[p].fields);
        column->addLayout(pages[p].checks);
        w->setObjectName(QStringLiteral("page%1").arg(p));
        // Tab i holds page i, so a control's page number doubles as the tab index openAt passes to
        // setCurrentIndex.
        addTab(new PageScroll(w, this), text(form.pages[p]));
    }
    m_controls.resize(form.controls.size(), nullptr);
    m_marks.resize(form.controls.size(), nullptr);
    m_propertyButtons.resize(form.controls.size(), nullptr);
    m_rows.resize(form.controls.size(), nullptr);
    m_labels.resize(form.controls.size(), nullptr);
    m_shownAsLoaded.resize(form.controls.size());

    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const FormControl& c = form.controls[i];
        // c.page must be below form.pages.size(); it indexes pages unchecked.
        Page& page = pages[c.page];
        QWidget* widget = build(i);
        auto* mark = new QLabel(page.widget);
        mark->setObjectName(text(c.objectName) + QStringLiteral("_Mark"));
        mark->setStyleSheet(QStringLiteral("color: #b00000"));
        mark->setTextFormat(Qt::PlainText);
        // The link exists only while markRange shows the rich-text "Move into the field" text.
        connect(mark, &QLabel::linkActivated, this, [this, i] { emit moveOverrideRequested(i); });
        if (c.flags & NoGameEffect)
            mark->setText(QStringLiteral("no effect in the game"));
        m_marks[i] = mark;
        auto* row = new QHBoxLayout;
        row->addWidget(widget, 1);
        // The same slot holds a list's property button or a slider's value label; either way it
        // sits right of the control.
        if (m_propertyButtons[i])
            row->addWidget(m_propertyButtons[i]);
        row->addWidget(mark);
        m_rows[i] = row;

        // A hidden control is still built and kept in m_controls, so its value is still read and
        // written; its row is dropped and m_rows left null, which makes addBeside skip it.
        if (c.flags & Hidden) {
            widget->hide();
            mark->hide();
            delete row;
            m_rows[i] = nullptr;
            continue;
        }
        if (!c.heading.empty()) {
            QGridLayout*& grid = page.headings[c.heading];
            if (!grid) {
                auto* box = new QGroupBox(text(c.heading), page.widget);
                grid = new QGridLayout(box);
                page.widget->layout()->addWidget(box);
            }
            // A labelled control takes a label and a control column; a check box both.
            const int n = grid->property("cells").toInt();
            if (c.kind == ControlKind::Check) {
                // A check box spans the two columns a label and control would use, so two controls
                // of any kind fit per grid row.
                grid->addLayout(row, n / 4, n % 4, 1, 2);
            } else {
                auto* label = new QLabel(text(c.label), page.widget);
                label->setBuddy(widget);
                m_labels[i] = label;
                grid->addWidget(label, n / 4, n % 4);
                grid->addLayout(row, n / 4, n % 4 + 1);
            }
            grid->setProperty("cells", n + 2);
        } else if (c.kind == ControlKind::Check) {
            // Checks fill two columns row by row: the third check (count 2) lands at row 1, column
            // 0.
            page.checks->addLayout(row, page.checkCount / 2, page.checkCount % 2);
            ++page.checkCount;
        } else if (c.kind == ControlKind::CustomId) {
            // The custom identifier takes two form rows: its check box, then the edit box build()
            // made, under its own label.
            page.fields->addRow(row);
            auto* label = new QLabel(text(c.label), page.widget);
            label->setBuddy(m_customEdit);
            page.fields->addRow(label, m_customEdit);
        } else {
            auto* label = new QLabel(text(c.label), page.widget);
            label->setBuddy(widget);
            m_labels[i] = label;
            page.fields->addRow(label, row);
        }
        if (c.kind == ControlKind::Slider && !m_total) {
            m_total = new QLabel(page.widget);
            m_total->setObjectName(QStringLiteral("L_Total"));
            auto* totalRow = new QHBoxLayout;
            totalRow->addWidget(new QLabel(
                QStringLiteral("Total Base Percentage (This Should allways be above 100% for the base to grow)"),
                page.widget));
            totalRow->addWidget(m_total);
            // Inserted at position 2, after the fields and check boxes and ahead of any heading
            // boxes already added; only the first slider of the form adds it.
            static_cast<QVBoxLayout*>(page.widget->layout())->insertLayout(2, totalRow);
        }
    }
    for (Page& page : pages)
        static_cast<QVBoxLayout*>(page.widget->layout())->addStretch(1);
}

QWidget* FormView::build(std::size_t index)
{
    const FormControl& c = m_form.controls[index];
    const QString name = text(c.objectName);
    const QString tip = QString::fromStdString(core::editors::toolTip(c, m_target));
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::Text: {
        auto* e = new QLineEdit(this);
        // A Text control's field must be set: its capacity bounds what can be typed.
        e->setMaxLength(c.field->capacity);
        connect(e, &QLineEdit::textEdited, this, &FormView::edited);
        w = e;
        break;
    }
    case ControlKind::Spin: {
        auto* s = new RangeSpinBox(this);
        s->setRange(int(c.minimum), int(c.maximum));
        s->setSingleStep(int(c.step));
        if (c.flags & PercentSuffix)
            s->setSuffix(QStringLiteral("%"));
        // The mark is refreshed even while loading; only edited() waits for m_loading to clear.
        connect(s, &QSpinBox::valueChanged, this, [this, index] {
            markRange(index);
            if (!m_loading)
                emit edited();
        });
        w = s;
        break;
    }
    case ControlKind::Decimal: {
        auto* s = new RangeDoubleSpinBox(this);
        // Decimals and bounds depend on the game target, which setTarget can change later.
        const ControlRange r = range(index);
        s->setDecimals(r.decimals);
        s->setRange(r.minimum, r.maximum);
        s->setSingleStep(c.step);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, index] {
            markRange(index);
            if (!m_loading)
                emit edited();
        });
        w = s;
        break;
    }
    case ControlKind::Check: {
        auto* b = new QCheckBox(text(c.label), this);
        // A read-only check box still shows its value but cannot be toggled.
        b->setEnabled(!(c.flags & ReadOnly));
        connect(b, &QCheckBox::toggled, this, [this] {
            if (!m_loading)
                emit edited();
        });
        w = b;
        break;
    }
    case ControlKind::List: {
        auto* box = new QComboBox(this);
        // Each item keeps its number as data; updatePropertyButton disables the button when that
        // number is 0.
        for (const ListItem& item : listItems(c.list))
            box->addItem(fromCodePage(item.text), item.number);
        connect(box, &QComboBox::currentIndexChanged, this, [this, index] {
            updatePropertyButton(index);
            if (!m_loading)
                emit edited();
        });
        if (c.flags & PropertyButton) {
            auto* button = new QToolButton(this);
            button->setObjectName(QStringLiteral("B_") + name);
            button->setText(QStringLiteral("..."));
            button->setToolTip(
                c.list == core::Ref::Structure    ? QStringLiteral("See The Properties Of The Selected Structure")
                : c.list == core::Ref::Projectile ? QStringLiteral("See The Properties Of The Selected Projectile")
                : c.list == core::Ref::Warhead    ? QStringLiteral("See The Properties Of The Selected Warhead")
                                                  : QStringLiteral("See The Properties Of The Selected Weapon"));
            markSpeedButton(button);
            connect(button, &QToolButton::clicked, this, [this, index] { emit propertyRequested(index); });
            m_propertyButtons[index] = button;
        }
        w = box;
        break;
    }
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        auto* value = new QLabel(this);
        value->setObjectName(name + QStringLiteral("_Value"));
        // Stored among the property buttons only so the row places it beside the slider;
        // updatePropertyButton ignores it because the kind is not List.
        m_propertyButtons[index] = value;  // sits beside the slider
        connect(slider, &QSlider::valueChanged, this, [this, value](int v) {
            value->setText(QStringLiteral("%1 %").arg(v));
            updateSliders();
            if (!m_loading)
                emit edited();
        });
        w = slider;
        break;
    }
    case ControlKind::CrateData: {
        auto* e = new QLineEdit(this);
        e->setMaxLength(5);
        // textChanged also fires when code sets the text, hence the m_loading check.
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_loading)
                emit edited();
        });
        w = e;
        break;
    }
    case ControlKind::CustomId: {
        const bool sound = c.objectName == "KB_CustSnd";
        auto* b = new QCheckBox(sound ? QStringLiteral("Use Custom Sound") : QStringLiteral("Use Custom Image"), this);
        m_customEdit = new QLineEdit(this);
        // mid(3) drops the first three characters, so "KB_CustSnd" gives "E_CustSnd".
        m_customEdit->setObjectName(QStringLiteral("E_") + name.mid(3));
        // Needs m_form.customGroup set with at least one field; its first field gives both the
        // length and, in updateCustomId, the list it replaces.
        m_customEdit->setMaxLength(core::group(*m_form.customGroup).fields.front().capacity);
        m_customEdit->setToolTip(sound ? QStringLiteral("Enter The Custom ID Of The Sound Here")
                                       : QStringLiteral("Enter The Custom ID Of The Unit Here"));
        connect(b, &QCheckBox::toggled, this, [this] {
            updateCustomId();
            if (!m_loading)
                emit edited();
        });
        connect(m_customEdit, &QLineEdit::textEdited, this, &FormView::edited);
        w = b;
        break;
    }
    }
    w->setObjectName(name);
    w->setToolTip(tip);
    // A number box keeps room for its widest number when a mark beside it takes space.
    if (c.kind == ControlKind::Spin || c.kind == ControlKind::Decimal)
        w->setMinimumWidth(w->sizeHint().width());
    m_controls[index] = w;
    return w;
}

ControlRange FormView::range(std::size_t index) const
{
    return controlRange(m_form.controls[index], m_target);
}

void FormView::setTarget(core::GameTarget target)
{
    if (target == m_target)
        return;
    // What the boxes hand back now, before fewer decimals could round a value shown.
    const RecordValues shown = values();
    // Empty before the first load: no values to put back.
    const bool hadValues = !m_loaded.values.empty();
    m_target = target;
    m_loading = true;
    for (std::size_t i = 0; i < m_form.controls.size(); ++i) {
        const FormControl& c = m_form.controls[i];
        if (c.kind != ControlKind::Decimal)
            continue;
        auto* s = static_cast<QDoubleSpinBox*>(m_controls[i]);
        const ControlRange r = range(i);
        s->setDecimals(r.decimals);
        // The range is widened to take in the current value, so narrower bounds for the new target
        // cannot clamp it.
        s->setRange(std::min(r.minimum, s->value()), std::max(r.maximum, s->value()));
        s->setToolTip(QString::fromStdString(core::editors::toolTip(c, m_target)));
        // Cleared first so sizeHint is measured afresh and the box can also narrow.
        s->setMinimumWidth(0);
        s->setMinimumWidth(s->sizeHint().width());
    }
    m_loading = false;
    if (hadValues)
        setValues(shown);  // ranges widened to the values, which stay as they were
}

QWidget* FormView::controlNamed(const QString& objectName) const
{
    for (QWidget* w : m_controls)
        if (w->objectName() == objectName)
            return w;
    // Falls back to the custom identifier's edit box, which is not in m_controls.
    return objectName == (m_customEdit ? m_customEdit->objectName() : QString()) ? m_customEdit : nullptr;
}

void FormView::updateCustomId()
{
    for (std::size_t i = 0; i < m_form.controls.size(); ++i) {
        const FormControl& c = m_form.controls[i];
        if (c.kind != ControlKind::CustomId)
            continue;
        const bool on = static_cast<QCheckBox*>(m_controls[i])->isChecked();
        m_customEdit->setEnabled(on);
        // Turning it off clears the identifier only when the user does it; loading a record with
        // it off keeps the text.
        if (!on && !m_loading)
            m_customEdit->clear();
        // The custom identifier stands in for the list of the field of the same name.
        const std::string_view replaced = core::group(*m_form.customGroup).fields.front().name;
        for (std::size_t j = 0; j < m_form.controls.size(); ++j)
            if (m_form.controls[j].kind == ControlKind::List && m_form.controls[j].field->name == replaced)
                m_controls[j]->setEnabled(!on);
    }
}

void FormView::addBeside(std::size_t index, QWidget* button)
{
    // Position 1 is right after the control, ahead of any property button and the mark.
    if (m_rows[index])
        m_rows[index]->insertWidget(1, button);
}

void FormView::setWarnings(std::map<std::string, std::string> warnings)
{
    m_warnings = std::move(warnings);
    // Every control is re-marked, since warnings can appear or disappear for any of them.
    for (std::size_t i = 0; i < m_form.controls.size(); ++i)
        markRange(i);
}

void FormView::markRange(std::size_t index)
{
    const FormControl& c = m_form.controls[index];
    const bool number = c.kind == ControlKind::Spin || c.kind == ControlKind::Decimal;
    const double value = !number                       ? 0
                         : c.kind == ControlKind::Spin ? double(static_cast<QSpinBox*>(m_controls[index])->value())
                                                       : static_cast<QDoubleSpinBox*>(m_controls[index])->value();
    // What was just typed comes first: the user is looking at this box now.
    if (const QString typed = number ? typedNote(index, value) : QString(); !typed.isEmpty()) {
        m_marks[index]->setTextFormat(Qt::PlainText);
        m_marks[index]->setText(typed);
        return;
    }
    // Warnings are keyed by the control's rules key, else its field's name; a control with neither
    // gets no warning.
    const std::string_view key = !c.rulesKey.empty() ? c.rulesKey : c.field ? c.field->name : std::string_view{};
    if (const auto it = m_warnings.find(std::string(key)); !key.empty() && it != m_warnings.end()) {
        // An extra rules line overrides the field: the mark offers to move its value in.
        const bool overridden = it->second.starts_with(kOverriddenPrefix);
        m_marks[index]->setTextFormat(overridden ? Qt::RichText : Qt::PlainText);
        // The warning text is escaped before the link is appended, so its characters show as
        // written.
        m_marks[index]->setText(overridden ? fromCodePage(it->second).toHtmlEscaped()
                                                 + QStringLiteral(" <a href=\"move\">Move into the field</a>")
                                           : fromCodePage(it->second));
        m_marks[index]->setToolTip(overridden ? QStringLiteral("The game reads the extra rules line, not this "
                                                               "control. Move its value here and take the line out.")
                                              : QString());
        return;
    }
    m_marks[index]->setTextFormat(Qt::PlainText);
    m_marks[index]->setToolTip(QString());
    if (!number) {
        m_marks[index]->setText((c.flags & NoGameEffect) ? QStringLiteral("no effect in the game") : QString());
        return;
    }
    QString mark;
    // Out of range shows the target's bounds; else a positive decimal below the target's step
    // shows "0 in the game", as 0.004 would with a step of 0.01.
    if (core::editors::outOfRange(c, value, m_target))
        mark = QStringLiteral("outside %1 to %2").arg(range(index).minimum).arg(range(index).maximum);
    else if (c.kind == ControlKind::Decimal && value > 0 && value < core::fixedRange(m_target).step)
        mark = QStringLiteral("0 in the game");
    else if (c.flags & NoGameEffect)
        mark = QStringLiteral("no effect in the game");
    m_marks[index]->setText(mark);
}

QString FormView::typedNote(std::size_t index, double value) const
{
    QWidget* box = m_controls[index];
    const QVariant typed = box->property(kTypedProperty);
    if (!typed.isValid())
        return {};
    // The note holds only while the box still shows the value it took after the typing; any other
    // value drops both properties for good.
    if (box->property(kTypedValueProperty).toDouble() != value) {
        // Another value since: the note is about an earlier typing.
        box->setProperty(kTypedProperty, QVariant());
        box->setProperty(kTypedValueProperty, QVariant());
        return {};
    }
    const ControlRange r = range(index);
    const double number = box->locale().toDouble(typed.toString());
    // Typed text outside the range explains the clamp, e.g. "250 typed; the box holds 0 to 100";
    // text within range can only have been rounded, so the note names the decimals.
    if (number < r.minimum || number > r.maximum)
        return QStringLiteral("%1 typed; the box holds %2 to %3").arg(typed.toString()).arg(r.minimum).arg(r.maximum);
    return QStringLiteral("%1 typed; the box holds %2 decimals").arg(typed.toString()).arg(r.decimals);
}

void FormView::updatePropertyButton(std::size_t index)
{
    if (m_form.controls[index].kind != ControlKind::List)
        return;
    if (QWidget* b = m_propertyButtons[index])
        b->setEnabled(static_cast<QComboBox*>(m_controls[index])->currentData().toLongLong() != 0);
}

}  // namespace qrvn::ui
